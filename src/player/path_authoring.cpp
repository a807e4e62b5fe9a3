// `lumi bake` for tracks authored from pieces: every chain is merged and the
// pieces' places, the straight pieces' points and the merged path are
// written back where the file authors them; `lumi check` fails on a stale
// merge.
#include <fmt/format.h>

#include <string>
#include <vector>

#include "platform/authoring.h"
#include "platform/json_document.h"
#include "player/path_builder_widget.h"
#include "track/authored_file.h"

namespace lumi {

namespace {

// A point as the bake writes it: what differs from a fresh point only, so a
// straight piece reads as its positions.
struct WrittenPoint {
  SplinePoint* p;
  template <class V>
  void Fields(V& v) {
    v("position", p->position);
    if (p->normal != glm::vec3(0.0f, 1.0f, 0.0f)) v("normal", p->normal);
    if (p->size != 1.0f) v("size", p->size);
    if (p->color != Color::White()) v("color", p->color);
    if (p->segment != SplineSegmentType::as_path) v("segment", p->segment);
    if (p->handle_in != glm::vec3(0.0f)) v("handle_in", p->handle_in);
    if (p->handle_out != glm::vec3(0.0f)) v("handle_out", p->handle_out);
  }
};

struct WrittenPoints {
  std::vector<WrittenPoint> points;
  explicit WrittenPoints(std::vector<SplinePoint>& all) {
    for (SplinePoint& p : all) points.push_back({&p});
  }
};

struct PiecePathRecord {
  SplinePath* path;
  std::vector<WrittenPoint>* points;
  template <class V>
  void Fields(V& v) {
    v("points", *points);
    v("segment_type", path->segment_type);
  }
};

struct MergedPathRecord {
  std::vector<WrittenPoint>* points;
  template <class V>
  void Fields(V& v) {
    v("points", *points);
  }
};

struct PlaceRecord {
  glm::vec3 position;
  template <class V>
  void Fields(V& v) {
    v("position", position);
  }
};

// The object a component's entry belongs to: its pointer without
// "/components/N"; empty when the component is not authored in an object's
// own list (an override of a template instance).
std::string ObjectPointerOf(const std::string& component_pointer) {
  const std::size_t at = component_pointer.rfind("/components/");
  if (at == std::string::npos) return {};
  return component_pointer.substr(0, at);
}

void BakeChainsOf(const AuthoredFile& built, AuthoringOutput& out) {
  FieldWriter::Options options;
  options.enums_as_names = true;
  for (PathBuilderWidget* chain : built.All<PathBuilderWidget>()) {
    const std::string* chain_place = built.PlaceOf(chain);
    if (!chain_place) continue;
    const std::string where = built.RefText(chain->gameObject());
    std::string error;
    if (!chain->Merge(error)) {
      out.problems.push_back({built.file, *chain_place, fmt::format("the path chain \"{}\": {}", where, error)});
      continue;
    }
    for (const auto& entry : chain->path_builder_datas_to_connect) {
      PathBuilderDataWidget* piece = entry.get();
      const std::string* piece_place = built.PlaceOf(piece);
      const std::string object = piece_place ? ObjectPointerOf(*piece_place) : std::string();
      if (object.empty()) {
        out.problems.push_back({built.file, *chain_place,
                                fmt::format("the piece \"{}\" of \"{}\" is not an object of this file, so its place "
                                            "cannot be written",
                                            piece->gameObject().name(), where)});
        continue;
      }
      PlaceRecord place{piece->transform().local_position()};
      out.values.push_back({built.file, object, WriteRecordToText(place, options, 2),
                            fmt::format("the place of path piece {}", piece->gameObject().name())});
      if (piece->splineBuilderDataType != SplineBuilderDataType::stright_line) continue;
      SplinePath* path = piece->Path();
      const std::string* path_place = built.PlaceOf(path);
      if (!path_place) continue;
      WrittenPoints points(path->points);
      PiecePathRecord record{path, &points.points};
      out.values.push_back({built.file, *path_place, WriteRecordToText(record, options, 2),
                            fmt::format("the points of straight path piece {}", piece->gameObject().name())});
    }
    SplinePath* merged = chain->Path();
    if (const std::string* merged_place = built.PlaceOf(merged)) {
      WrittenPoints points(merged->points);
      MergedPathRecord record{&points.points};
      out.values.push_back({built.file, *merged_place, WriteRecordToText(record, options, 2),
                            fmt::format("the merged path of {}", where)});
    }
  }
}

void BakePathChains(World& world, AuthoringOutput& out) {
  Content& content = world.content();
  for (const std::string& name : content.scene_names()) {
    if (!FileMentions(world, content.ScenePath(name), "\"PathBuilderWidget\"")) continue;
    AuthoredFile built(content, name, false);
    if (built.ok) BakeChainsOf(built, out);
  }
  for (const std::string& name : content.template_names()) {
    if (!FileMentions(world, content.TemplatePath(name), "\"PathBuilderWidget\"")) continue;
    AuthoredFile built(content, name, true);
    if (built.ok) BakeChainsOf(built, out);
  }
}

}  // namespace

LUMI_REGISTER_AUTHORING_STEP(player_path_chains, "track path pieces merged", BakePathChains)

}  // namespace lumi
