/*
 * Runs the worn parts that need more than hanging on a bone: shoes with their own bone chains,
 * body hair and wings move each frame by copying poses from the wearer. Setting up a part, or
 * first enabling the wings, finds the transforms to follow, and the late tick then copies them.
 * That order matters, because the ticks rely on lists and flags filled beforehand. Gloves, shoes
 * and body hair are removed by switching their objects off, and a smell by stopping its emitter.
 */
#include "character/body_part_kinds.h"

#include <algorithm>
#include <map>
#include <string>

#include "character/body_scale.h"
#include "character/body_structure_widget.h"
#include "character/character_structure_widget.h"
#include "platform/game_object.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(HairWidget)
LUMI_REGISTER_COMPONENT(HatWidget)
LUMI_REGISTER_COMPONENT(LowerBodyWidget)
LUMI_REGISTER_COMPONENT(CapeWidget)
LUMI_REGISTER_COMPONENT(OutfitWidget)
LUMI_REGISTER_COMPONENT(SkirtWidget)
LUMI_REGISTER_COMPONENT(TailWidget)
LUMI_REGISTER_COMPONENT(HelmetWidget)
LUMI_REGISTER_COMPONENT(GlassesWidget)
LUMI_REGISTER_COMPONENT(GloveVisualWidget)
LUMI_REGISTER_COMPONENT(GlovesWidet)
LUMI_REGISTER_COMPONENT(ShoeVisualWidget)
LUMI_REGISTER_COMPONENT(ShoeWidget)
LUMI_REGISTER_COMPONENT(SmellWidget)
LUMI_REGISTER_COMPONENT(BodyHairWidget)
LUMI_REGISTER_COMPONENT(WingsWidget)

namespace {

// Where parts that leave their bone go: the root of the character wearing
// them, so they stay hers (death mode hides them, they go when she goes).
Transform* CharacterRootOf(const BodyPartWidget& part) {
  // The owner given at set-up wins; the search up the parents serves a part that has none yet. The
  // result is null when neither finds a character.
  if (auto* owner = part.my_characterStructureWidget()) return &owner->transform();
  if (auto* structure = part.gameObject().GetComponentInParent<CharacterStructureWidget>(true)) {
    return &structure->transform();
  }
  return nullptr;
}

}  // namespace

// ------------------------------------------------------------- gloves --

void GloveVisualWidget::OnCreate() {
  // An authored renderer is kept; the search fills only an empty reference.
  if (!my_renderer) my_renderer = gameObject().GetComponentInChildren<Renderer>(true);
}

void GlovesWidet::RemoveBodyPart() {
  for (const auto& glove : gloves) {
    if (glove) glove->gameObject().SetActive(false);
  }
}

// -------------------------------------------------------------- shoes --

void ShoeWidget::OnCreate() {
  if (!my_characterStructureWidget()) {
    follow_bones_ = false;
    SetEnabled(false);
  }
}

// Null when the shoes have no wearer or the wearer has no body, so callers must check.
BodyStructureWidget* ShoeWidget::OwnerBody() const {
  auto* owner = my_characterStructureWidget();
  return owner ? owner->body.get() : nullptr;
}

// Chooses between two modes: shoes resting on the foot bones with ticking off, or shoes under the
// character's root driven by `LateTick`. The flag is cleared first, so a repeated set-up can't
// keep the earlier mode.
void ShoeWidget::SetUp(Component* owner) {
  BodyPartWidget::SetUp(owner);
  follow_bones_ = false;
  if (!my_characterStructureWidget()) {
    SetEnabled(false);
    return;
  }
  // `all_of` is true for an empty list, hence the separate test. One missing shoe or one without
  // bones puts the whole pair in the resting mode.
  bool chains = !shoes.empty() && std::all_of(shoes.begin(), shoes.end(),
                                              [](const Ref<ShoeVisualWidget>& s) { return s && !s->bones.empty(); });
  if (!chains) {
    // They stay on the foot bones the structure put them on.
    SetEnabled(false);
    return;
  }
  follow_bones_ = true;
  SetEnabled(true);
  Transform* root = CharacterRootOf(*this);
  // A left and a right shoe are authored as a pair, each its own shape, so
  // neither is mirrored: both start at their own size.
  base_scales_.assign(shoes.size(), glm::vec3(1.0f));
  for (std::size_t i = 0; i < shoes.size(); ++i) {
    Transform& t = shoes[i]->transform();
    t.SetParent(root, true);
    SetFlooredLocalScale(t, base_scales_[i]);
  }
}

void ShoeWidget::RemoveBodyPart() {
  for (const auto& shoe : shoes) {
    if (shoe) shoe->gameObject().SetActive(false);
  }
}

void ShoeWidget::LateTick() {
  if (!follow_bones_ || shoes.empty() || !shoes[0]) return;
  BodyStructureWidget* body = OwnerBody();
  if (!body) return;
  // The first shoe is the right foot's, the second the left's.
  auto copy_chain = [](ShoeVisualWidget* shoe, const std::vector<Ref<Transform>>& chain, std::size_t i) {
    // Chains may differ in length: with two bones in the left shoe and three in the right, the
    // third pass skips the left.
    if (!shoe || i >= shoe->bones.size() || i >= chain.size()) return;
    Transform* mine = shoe->bones[i].get();
    Transform* theirs = chain[i].get();
    if (!mine || !theirs) return;
    mine->SetPositionAndRotation(theirs->Position(), theirs->Rotation());
    SetFlooredLocalScale(*mine, theirs->local_scale());
  };
  ShoeVisualWidget* right = shoes[0].get();
  ShoeVisualWidget* left = shoes.size() > 1 ? shoes[1].get() : nullptr;
  for (std::size_t i = 0; i < right->bones.size(); ++i) {
    copy_chain(left, body->shoes_bone_chain_Left, i);
    copy_chain(right, body->shoes_bone_chain_Right, i);
  }
  // Shoes grow with the legs.
  float legs = 1.0f;
  // Only the x scale of the first leg scaler is read and applied to all axes: at 1.2, a shoe with
  // base scale 1 becomes 1.2 throughout. Without a scaler the factor stays 1.
  if (!body->legs_scaler_bone.empty() && body->legs_scaler_bone[0]) legs = body->legs_scaler_bone[0]->local_scale().x;
  for (std::size_t i = 0; i < shoes.size(); ++i) {
    if (shoes[i]) SetFlooredLocalScale(shoes[i]->transform(), base_scales_[i] * legs);
  }
}

// ------------------------------------------------------------- smells --

void SmellWidget::RemoveBodyPart() {
  if (my_particleSystem) my_particleSystem->Stop();
}

void SmellWidget::ShowBodyPart() {
  BodyPartWidget::ShowBodyPart();
  if (my_particleSystem) my_particleSystem->Play();
}

// ---------------------------------------------------------- body hair --

void BodyHairWidget::GrabAllBones() {
  // Depth-first walk that leaves out the part's own transform. Children are pushed last to first
  // so the first is popped first: A with child A1, then B, gives A, A1, B.
  ALL_BONES.clear();
  std::vector<Transform*> stack;
  for (int i = transform().ChildCount() - 1; i >= 0; --i) stack.push_back(transform().Child(i));
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    ALL_BONES.emplace_back(t);
    for (int i = t->ChildCount() - 1; i >= 0; --i) stack.push_back(t->Child(i));
  }
}

void BodyHairWidget::SetUp(Component* owner) {
  BodyPartWidget::SetUp(owner);
  if (ALL_BONES.empty()) GrabAllBones();
  // Sized to match `ALL_BONES`, since `LateTick` uses one index for both. Entries without a match
  // stay null and are skipped there.
  body_bones_.assign(ALL_BONES.size(), Ref<Transform>());
  auto* structure = my_characterStructureWidget();
  BodyStructureWidget* body = structure ? structure->body.get() : nullptr;
  if (!body) return;
  if (body->ALL_BONES.empty()) body->GatherAllBonesAndFilter();
  // Both lists come from the same names; pairing by name keeps the fuzz on
  // the right bone even when a list holds a helper the other lacks.
  std::map<std::string, Transform*, std::less<>> by_name;
  for (const auto& bone : body->ALL_BONES) {
    // `emplace` keeps the first bone when a name occurs twice.
    if (bone) by_name.emplace(bone->gameObject().name(), bone.get());
  }
  for (std::size_t i = 0; i < ALL_BONES.size(); ++i) {
    if (!ALL_BONES[i]) continue;
    auto it = by_name.find(ALL_BONES[i]->gameObject().name());
    if (it != by_name.end()) body_bones_[i] = it->second;
  }
}

void BodyHairWidget::RemoveBodyPart() { gameObject().SetActive(false); }

void BodyHairWidget::LateTick() {
  for (std::size_t i = 0; i < body_bones_.size(); ++i) {
    Transform* theirs = body_bones_[i].get();
    Transform* mine = ALL_BONES[i].get();
    if (!theirs || !mine) continue;
    mine->SetPositionAndRotation(theirs->Position(), theirs->Rotation());
    SetFlooredLocalScale(*mine, theirs->local_scale());
  }
}

// -------------------------------------------------------------- wings --

void WingsWidget::OnEnable() {
  // Detaching happens once, so enabling the wings again adds no second anchor.
  if (!detached_) Detach();
}

void WingsWidget::Detach() {
  detached_ = true;
  Transform* parent = transform().parent();
  // The anchor must be made under the old parent and take the wings' pose before they move to the
  // root; it then carries the bone's motion for `Follow` to copy.
  GameObject& anchor = world().CreateObject("wing_anchor", parent);
  anchor.transform().SetPositionAndRotation(transform().Position(), transform().Rotation());
  wing_anchor_ = &anchor.transform();
  transform().SetParent(CharacterRootOf(*this), true);
  Follow();
}

void WingsWidget::Follow() {
  if (Transform* anchor = wing_anchor_.get()) {
    transform().SetPositionAndRotation(anchor->Position(), anchor->Rotation());
  }
  // Set even when the anchor is gone. With the default scale of 100, a `grow` of 0.5 gives 50 on
  // each axis.
  SetFlooredLocalScale(transform(), fixed_local_scale * grow);
}

void WingsWidget::LateTick() { Follow(); }

}  // namespace lumi
