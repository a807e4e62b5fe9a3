// Data assets: authored records in content/data/ (catalogues, builds, level
// lists), loaded once and shared read-only. A level that changes one makes an
// explicit copy (`CloneAsset`).
//
// A data file names its type and then its fields:
//   {"type": "StandardColorData_SO", "null_color": "#FF00FF", ...}
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fields.h"

namespace lumi {

class DataAsset;

struct DataAssetType {
  std::string name;
  std::function<std::shared_ptr<DataAsset>()> create;
};

class DataAssetTypes {
 public:
  static bool Register(const DataAssetType& type);
  static const DataAssetType* Find(std::string_view name);
};

class DataAsset {
 public:
  virtual ~DataAsset() = default;
  virtual const DataAssetType& Type() const = 0;
  virtual void VisitFields(FieldReader& v) = 0;
  virtual void VisitFields(FieldWriter& v) = 0;
  virtual void CopyFieldsFrom(const DataAsset& other) = 0;
  // Rules of authored data that field types cannot say (a build's hair slot
  // holds a hair): one message per fault; strict reading reports each as an
  // error of the file, so the asset is not used.
  virtual void CheckContent(std::vector<std::string>& /*problems*/) const {}
  // The name it was loaded under ("builds/level_1_start"); copies keep it.
  const std::string& asset_name() const { return asset_name_; }
  void set_asset_name(std::string name) { asset_name_ = std::move(name); }
  template <class V>
  void Fields(V&) {}

 private:
  std::string asset_name_;
};

// A fresh copy of an asset, for a level that changes its data.
template <class T>
std::shared_ptr<T> CloneAsset(const T& original) {
  auto copy = std::static_pointer_cast<T>(original.Type().create());
  copy->CopyFieldsFrom(original);
  copy->set_asset_name(original.asset_name());
  return copy;
}

template <class T>
class Asset final : public AssetRefBase {
 public:
  Asset() = default;
  explicit Asset(std::shared_ptr<T> p) : ptr_(std::move(p)) {
    if (ptr_) name_ = ptr_->asset_name();
  }
  T* get() const { return ptr_.get(); }
  T* operator->() const { return ptr_.get(); }
  T& operator*() const { return *ptr_; }
  explicit operator bool() const { return bool(ptr_); }
  const std::shared_ptr<T>& shared() const { return ptr_; }
  void Reset(std::shared_ptr<T> p = {}) {
    ptr_ = std::move(p);
    name_ = ptr_ ? ptr_->asset_name() : std::string();
  }
  bool Bind(std::string name, std::shared_ptr<DataAsset> asset) override {
    auto typed = std::dynamic_pointer_cast<T>(asset);
    if (!typed) return false;
    ptr_ = std::move(typed);
    name_ = std::move(name);
    return true;
  }
  const char* TypeName() const override { return T::StaticType().name.c_str(); }
  bool IsSet() const override { return bool(ptr_); }

 private:
  std::shared_ptr<T> ptr_;
};

}  // namespace lumi

#define LUMI_DATA_ASSET(T)                                                                 \
 public:                                                                                   \
  static const ::lumi::DataAssetType& StaticType();                                        \
  const ::lumi::DataAssetType& Type() const override { return StaticType(); }              \
  void VisitFields(::lumi::FieldReader& v) override { Fields(v); }                         \
  void VisitFields(::lumi::FieldWriter& v) override { Fields(v); }                         \
  void CopyFieldsFrom(const ::lumi::DataAsset& other) override {                           \
    ::lumi::CopyFields(*this, static_cast<const T&>(other));                               \
  }

#define LUMI_REGISTER_DATA_ASSET(T)                                                        \
  const ::lumi::DataAssetType& T::StaticType() {                                           \
    static const ::lumi::DataAssetType type{#T, [] { return std::make_shared<T>(); }};     \
    return type;                                                                           \
  }                                                                                        \
  [[maybe_unused]] static const bool lumi_registered_asset_##T = ::lumi::DataAssetTypes::Register(T::StaticType());
