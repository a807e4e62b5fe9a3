/*
 * Paints the game's icons in code into one RGBA atlas and hands out their texture areas by name.
 * The table kIcons pairs a name with a recipe, a function that paints one cell through a Painter,
 * in coordinates of roughly -1 to 1 with y up. The UiIcons constructor runs the recipes in table
 * order and stores the names in that same order, so entry i lies in cell i, and Find counts on
 * this to turn a name into a column and row. Portraits, dancers and palettes are templates whose
 * number picks a row of a look table.
 */
#include "render/ui_icons.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/color.h"
#include "platform/ui/ui_sprites.h"
#include "render/icon_painting.h"

namespace lumi::render {

namespace {

using icon_painting::Circle;
using icon_painting::Ellipse;
using icon_painting::Heart;
using icon_painting::Hex;
using icon_painting::Painter;
using icon_painting::Polygon;
using icon_painting::RoundBox;
using icon_painting::Segment;
using icon_painting::Shape;
using icon_painting::Star;
using icon_painting::Union;
using glm::vec2;

using Recipe = void (*)(Painter&);

void Coin(Painter& p) {
  p.Paint(Circle({0, 0}, 0.94f), Hex("#B8770EFF"));
  p.Paint(Circle({0, 0.02f}, 0.84f), Hex("#F7B928FF"));
  p.Paint(Circle({0, 0.02f}, 0.62f), Hex("#FFCE45FF"));
  p.Paint(Star({0, 0.0f}, 0.42f, 0.19f, 5), Hex("#E29413FF"));
  // The last two digits of a colour are its alpha: 80 is 128 of 255, so the shine lets about half
  // of the gold through.
  p.Paint(Ellipse({-0.38f, 0.45f}, {0.22f, 0.12f}), Hex("#FFFFFF80"));
}
// Bar and dots are joined into one shape, so a single call outlines all three alike.
void Divide(Painter& p) {
  const Color fill = Hex("#FFFFFFFF"), edge = Hex("#3D2C6BFF");
  Shape sign =
      Union(RoundBox({0, 0}, {0.72f, 0.13f}, 0.1f), Union(Circle({0, 0.48f}, 0.17f), Circle({0, -0.48f}, 0.17f)));
  p.Outlined(sign, fill, edge, 0.1f);
}
void StarIcon(Painter& p) {
  p.Outlined(Star({0, -0.04f}, 0.9f, 0.42f, 5), Hex("#FFD23FFF"), Hex("#E07B00FF"), 0.08f);
  // The shine comes after the outlined star, or the fill would cover it.
  p.Paint(Ellipse({-0.2f, 0.22f}, {0.16f, 0.09f}), Hex("#FFFFFF90"));
}
void HeartIcon(Painter& p) {
  p.Outlined(Heart({0, -0.05f}, 1.45f), Hex("#FF4D6DFF"), Hex("#B5173FFF"), 0.08f);
  p.Paint(Ellipse({-0.4f, 0.32f}, {0.16f, 0.1f}), Hex("#FFFFFF90"));
}
// The body ends at x 0.4 and the lens begins at 0.3. The overlap matters: joined this way, the two
// get one outline with no edge between them.
void Video(Painter& p) {
  const Color fill = Hex("#FFFFFFFF"), edge = Hex("#3D2C8DFF");
  Shape camera =
      Union(RoundBox({-0.18f, 0}, {0.58f, 0.42f}, 0.16f), Polygon({{0.3f, 0.0f}, {0.92f, -0.4f}, {0.92f, 0.4f}}));
  p.Outlined(camera, fill, edge, 0.09f);
  p.Paint(Polygon({{-0.38f, -0.22f}, {0.04f, 0.0f}, {-0.38f, 0.22f}}), Hex("#FF5F8FFF"));
}
// The shaft lies on the line y = -x, and both teeth start on it, at 0.45 and 0.62. If the shaft
// moves, the teeth have to move with it.
void ChestKey(Painter& p) {
  const Color fill = Hex("#F7B928FF"), edge = Hex("#A8660AFF");
  Shape key = Union(Circle({-0.45f, 0.45f}, 0.38f), Union(Segment({-0.2f, 0.2f}, {0.72f, -0.72f}, 0.12f),
                                                          Union(Segment({0.45f, -0.45f}, {0.68f, -0.22f}, 0.1f),
                                                                Segment({0.62f, -0.62f}, {0.85f, -0.39f}, 0.1f))));
  p.Outlined(key, fill, edge, 0.08f);
  // The hole shares the bow's centre, so it leaves a ring 0.23 wide (0.38 - 0.15). It has to
  // follow the outlined key, as it takes away paint that is already there.
  p.Erase(Circle({-0.45f, 0.45f}, 0.15f));
}
void Blush(Painter& p) {
  p.Paint(Ellipse({-0.5f, -0.05f}, {0.38f, 0.24f}), Hex("#FF7FA8E0"));
  p.Paint(Ellipse({0.5f, -0.05f}, {0.38f, 0.24f}), Hex("#FF7FA8E0"));
  // The strokes lean the same way on both cheeks: the right pair is the left pair moved by 1.0,
  // not mirrored.
  for (float x : {-0.62f, -0.42f, 0.38f, 0.58f})
    p.Paint(Segment({x, -0.15f}, {x + 0.08f, 0.05f}, 0.035f), Hex("#FFFFFFB0"));
}
void TabCharacter(Painter& p) {
  const Color fill = Hex("#FFFFFFFF"), edge = Hex("#00000040");
  // The bodice reaches down to 0.06 and the skirt starts at 0.12, so they overlap and the outline
  // runs round the whole dress.
  Shape dress = Union(RoundBox({0, 0.32f}, {0.27f, 0.26f}, 0.08f),
                      Polygon({{-0.3f, 0.12f}, {0.3f, 0.12f}, {0.72f, -0.85f}, {-0.72f, -0.85f}}));
  dress = Union(
      dress, Union(Segment({-0.18f, 0.55f}, {-0.24f, 0.85f}, 0.05f), Segment({0.18f, 0.55f}, {0.24f, 0.85f}, 0.05f)));
  p.Outlined(dress, fill, edge, 0.06f);
}
void TabColor(Painter& p) {
  p.Outlined(Ellipse({0, 0}, {0.9f, 0.72f}), Hex("#FFFFFFFF"), Hex("#00000040"), 0.06f);
  // The thumb hole is cut after the palette is painted. The dabs lie clear of it, so their place
  // relative to this step doesn't matter.
  p.Erase(Circle({0.38f, -0.32f}, 0.15f));
  p.Paint(Circle({-0.48f, 0.08f}, 0.15f), Hex("#FF4D6DFF"));
  p.Paint(Circle({-0.15f, 0.4f}, 0.15f), Hex("#FFD23FFF"));
  p.Paint(Circle({0.3f, 0.32f}, 0.15f), Hex("#4FA8FFFF"));
  p.Paint(Circle({-0.3f, -0.32f}, 0.15f), Hex("#5CC46AFF"));
}
void TabDance(Painter& p) {
  // The stem starts inside the note's head and the flag starts at the stem's upper end, so the
  // union has no gaps.
  Shape note = Union(Ellipse({-0.22f, -0.55f}, {0.32f, 0.24f}), Union(Segment({0.08f, -0.5f}, {0.08f, 0.78f}, 0.08f),
                                                                      Segment({0.08f, 0.78f}, {0.55f, 0.42f}, 0.1f)));
  p.Outlined(note, Hex("#FFFFFFFF"), Hex("#00000040"), 0.06f);
}
void TabHim(Painter& p) {
  // The hair is a larger disc behind the face and set higher: it tops out at 0.76 against the
  // face's 0.42, yet ends above the chin (-0.56 against -0.66).
  p.Paint(Circle({0, 0.1f}, 0.66f), Hex("#6B4226FF"));
  p.Paint(Circle({0, -0.12f}, 0.54f), Hex("#FFD9C4FF"));
  p.Paint(RoundBox({0.05f, 0.45f}, {0.5f, 0.15f}, 0.12f), Hex("#6B4226FF"));
  p.Paint(Circle({-0.2f, -0.1f}, 0.07f), Hex("#3A2A2AFF"));
  p.Paint(Circle({0.2f, -0.1f}, 0.07f), Hex("#3A2A2AFF"));
  p.Paint(Segment({-0.14f, -0.36f}, {0.14f, -0.36f}, 0.04f), Hex("#C0605AFF"));
}
void TabMetaItem(Painter& p) {
  Shape house =
      Union(RoundBox({0, -0.32f}, {0.6f, 0.46f}, 0.05f), Polygon({{-0.88f, 0.08f}, {0.88f, 0.08f}, {0, 0.86f}}));
  p.Outlined(house, Hex("#FFFFFFFF"), Hex("#00000040"), 0.06f);
  // The doorway and the wall both end at -0.78, so the opening reaches the ground.
  p.Erase(RoundBox({0, -0.52f}, {0.16f, 0.26f}, 0.06f));
}
void TabMount(Painter& p) {
  // The pad and the four toes don't touch; the union is there so one call can fill and outline
  // them together.
  Shape paw = Union(Ellipse({0, -0.35f}, {0.46f, 0.36f}),
                    Union(Union(Circle({-0.58f, 0.15f}, 0.18f), Circle({-0.2f, 0.46f}, 0.2f)),
                          Union(Circle({0.2f, 0.46f}, 0.2f), Circle({0.58f, 0.15f}, 0.18f))));
  p.Outlined(paw, Hex("#FFFFFFFF"), Hex("#00000040"), 0.06f);
}

// Conversation portraits: head and shoulders on a round backdrop, one for
// each boyfriend of the store (as his model looks) and one for the Lumi.
enum class BoyHair { quiff, swept, tied, curly, spiky, crop };
// A new hat needs a case in PaintBoy's headwear switch, which has no default and would draw
// nothing for it. The elf hat also changes the ears.
enum class BoyHat { none, crown, cowboy, cap, beanie, tall_hat, santa, elf, turban, visor, pirate };
// Beard is painted in a step of its own before the eyes and replaces the smile; moustache, goatee
// and both kinds of glasses go on after them.
enum class BoyFace { plain, moustache, goatee, beard, glasses, sunglasses };
// Colours are written without alpha digits and parsed by Opaque when the portrait is painted. No
// pointer may be null; hat_color is read even for a bare head.
struct BoyLook {
  const char* skin;
  const char* hair;
  const char* shirt;
  const char* trim;  // collar, hat trims, jewels
  BoyHair style;
  BoyHat hat;
  BoyFace face;
  const char* hat_color;
};
// In the store's item order, normal_boyfriend first; "convo/boyfriend" is
// the first.
constexpr BoyLook kBoyLooks[] = {
    {"#F4C3A1", "#6B4226", "#4F8FD8", "#FFFFFF", BoyHair::quiff, BoyHat::none, BoyFace::plain, ""},          // normal
    {"#F4C3A1", "#E6C06A", "#F4F2EE", "#3A6BC8", BoyHair::curly, BoyHat::none, BoyFace::plain, ""},          // sailor
    {"#F4C3A1", "#3E2616", "#D8343A", "#F7F4EF", BoyHair::crop, BoyHat::beanie, BoyFace::glasses, "#D8343A"},  // striped
    {"#F4C3A1", "#3E2616", "#F2C94C", "#35558A", BoyHair::crop, BoyHat::cap, BoyFace::moustache, "#F08A24"},  // plumber
    {"#F4C3A1", "#E8C46A", "#F4F2EE", "#F2B632", BoyHair::swept, BoyHat::none, BoyFace::plain, ""},          // prince charming
    {"#D9A077", "#241A17", "#F4F2EE", "#7A4E2D", BoyHair::tied, BoyHat::pirate, BoyFace::goatee, "#1E1C22"},  // pirate
    {"#D9A077", "#6B4226", "#F2C94C", "#2E4FA8", BoyHair::tied, BoyHat::none, BoyFace::plain, ""},           // beast prince
    {"#D9A077", "#E8C46A", "#2FA7A0", "#FFD36A", BoyHair::quiff, BoyHat::none, BoyFace::sunglasses, ""},     // beach
    {"#F4C3A1", "#9A4A26", "#D83A3A", "#F2B632", BoyHair::swept, BoyHat::crown, BoyFace::plain, "#F2B632"},  // prince justin
    {"#D9A077", "#241A17", "#D9A077", "#8E6CC8", BoyHair::crop, BoyHat::turban, BoyFace::plain, "#F3EEE2"},  // desert
    {"#D9A077", "#6B4226", "#EFE3C4", "#2F5E3A", BoyHair::swept, BoyHat::none, BoyFace::goatee, ""},         // rogue
    {"#F6DCCB", "#241A17", "#26232B", "#F07F1E", BoyHair::spiky, BoyHat::none, BoyFace::plain, ""},          // pumpkin king
    {"#F4C3A1", "#6B4226", "#F2C94C", "#C8283A", BoyHair::crop, BoyHat::cowboy, BoyFace::plain, "#8A5A32"},  // cowboy
    {"#F4C3A1", "#6B4226", "#EDEFF4", "#5DC15A", BoyHair::crop, BoyHat::visor, BoyFace::plain, "#7B4FC0"},   // space
    {"#F4C3A1", "#3E2616", "#26232B", "#F4F2EE", BoyHair::crop, BoyHat::tall_hat, BoyFace::plain, "#1E1C22"},  // pilgrim
    {"#F4C3A1", "#F4F1EE", "#D83A3A", "#FBFAF7", BoyHair::crop, BoyHat::santa, BoyFace::beard, "#D83A3A"},   // santa
    {"#F4C3A1", "#C9622B", "#3F9A4A", "#D83A3A", BoyHair::crop, BoyHat::elf, BoyFace::plain, "#3F9A4A"},     // elf
};

// The look tables leave the alpha out, so it is set here and doesn't depend on how Hex reads a
// short colour.
Color Opaque(const char* hex) {
  Color c = Hex(hex);
  c.a = 1.0f;
  return c;
}

// Paints from back to front: backdrop, long hair, shirt, neck, ears, head, hair, beard, eyes and
// mouth, glasses or moustache, hat. Later layers hide the rough ends of earlier ones, so a step
// that moves may show edges or cover a feature.
void PaintBoy(Painter& p, const BoyLook& look) {
  const Color skin = Opaque(look.skin), hair = Opaque(look.hair), shirt = Opaque(look.shirt), trim = Opaque(look.trim);
  // Neck and ears take the skin 18 percent of the way to brown, to stand out from the face: a red
  // of 244 becomes about 225.
  const Color shade = Color::Lerp(skin, Hex("#8A4A3AFF"), 0.18f);
  p.Paint(Circle({0, 0}, 1.0f), Hex("#FFE3EEFF"));
  if (look.style == BoyHair::tied) p.Paint(Ellipse({0, -0.05f}, {0.66f, 0.72f}), hair);  // hair down the back
  // The shirt's centre lies below the cell's bottom edge at -1, so just the top of the ellipse
  // shows, as shoulders.
  p.Paint(Ellipse({0, -1.05f}, {0.86f, 0.5f}), shirt);
  p.Paint(Polygon({{-0.22f, -0.56f}, {0.22f, -0.56f}, {0, -0.84f}}), trim);  // collar
  p.Paint(RoundBox({0, -0.45f}, {0.14f, 0.16f}, 0.06f), shade);
  // The points go in before the round ears and the head, which cover their inner ends.
  if (look.hat == BoyHat::elf) {
    p.Paint(Polygon({{-0.5f, 0.12f}, {-0.86f, 0.38f}, {-0.52f, -0.1f}}), skin);
    p.Paint(Polygon({{0.5f, 0.12f}, {0.86f, 0.38f}, {0.52f, -0.1f}}), skin);
  }
  p.Paint(Ellipse({-0.56f, 0.02f}, {0.1f, 0.14f}), shade);
  p.Paint(Ellipse({0.56f, 0.02f}, {0.1f, 0.14f}), shade);
  p.Paint(Ellipse({0, 0.02f}, {0.56f, 0.6f}), skin);

  // Hair over the top of the head.
  switch (look.style) {
    // These three share one fringe. Tied differs by the long hair painted behind the head, quiff
    // by the extra tuft below, and swept is the fringe alone.
    case BoyHair::quiff:
    case BoyHair::swept:
    case BoyHair::tied:
      p.Paint(Union(Ellipse({0, 0.4f}, {0.6f, 0.34f}),
                    Polygon({{-0.62f, 0.36f}, {-0.1f, 0.72f}, {0.45f, 0.3f}, {0.66f, 0.1f}, {0.62f, 0.5f}})),
              hair);
      p.Paint(Polygon({{-0.6f, 0.4f}, {-0.56f, 0.05f}, {-0.42f, 0.32f}}), hair);
      if (look.style == BoyHair::quiff) p.Paint(Ellipse({-0.05f, 0.66f}, {0.3f, 0.14f}), hair);
      break;
    case BoyHair::curly:
      // The outer curls sit lower to follow the skull: 0.416 at x 0.42 against 0.472 at x 0.14.
      for (float x : {-0.42f, -0.14f, 0.14f, 0.42f}) p.Paint(Circle({x, 0.5f - std::abs(x) * 0.2f}, 0.22f), hair);
      p.Paint(Ellipse({0, 0.42f}, {0.58f, 0.26f}), hair);
      break;
    case BoyHair::spiky:
      p.Paint(Ellipse({0, 0.38f}, {0.6f, 0.3f}), hair);
      // Tips are pushed outwards by 1.3, so the spike at -0.4 points to -0.52. Bases are 0.28 wide
      // and just overlap, which leaves no skin between them.
      for (float x : {-0.4f, -0.13f, 0.13f, 0.4f})
        p.Paint(Polygon({{x - 0.14f, 0.45f}, {x + 0.14f, 0.45f}, {x * 1.3f, 0.86f}}), hair);
      p.Paint(Polygon({{-0.4f, 0.34f}, {-0.1f, 0.34f}, {-0.25f, 0.12f}}), hair);
      break;
    case BoyHair::crop:
      p.Paint(Ellipse({0, 0.4f}, {0.58f, 0.3f}), hair);
      break;
  }
  // Must come before the eyes: the upper ellipse reaches up to 0.15 and would cover them. The skin
  // patch then clears the middle of the face again.
  if (look.face == BoyFace::beard) {
    p.Paint(Union(Ellipse({0, -0.32f}, {0.5f, 0.38f}), Ellipse({0, -0.05f}, {0.56f, 0.2f})), hair);
    p.Paint(Ellipse({0, -0.1f}, {0.3f, 0.12f}), skin);
  }

  // Eyes, brows, cheeks, smile.
  for (float x : {-0.21f, 0.21f}) {
    p.Paint(Ellipse({x, 0.0f}, {0.075f, 0.1f}), Hex("#2A1A17FF"));
    p.Paint(Circle({x + 0.03f, 0.04f}, 0.03f), Hex("#FFFFFFFF"));
    // Brows are the hair colour moved 40 percent towards dark brown, so they still show on a man
    // with white or blond hair.
    p.Paint(Segment({x - 0.1f, 0.2f}, {x + 0.1f, 0.22f}, 0.03f), Color::Lerp(hair, Hex("#2A1A17FF"), 0.4f));
    p.Paint(Ellipse({x * 1.7f, -0.18f}, {0.1f, 0.06f}), Hex("#FF9AB080"));
  }
  if (look.face != BoyFace::beard) {
    // The smile is what the second ellipse leaves of the first. The dark one spans -0.35 to -0.21,
    // the skin one covers -0.29 to -0.19, and a crescent from -0.35 to -0.29 remains in the
    // middle.
    p.Paint(Ellipse({0, -0.28f}, {0.16f, 0.07f}), Hex("#B5524AFF"));
    p.Paint(Ellipse({0, -0.24f}, {0.17f, 0.05f}), skin);
  }
  switch (look.face) {
    case BoyFace::moustache:
      p.Paint(Union(Ellipse({-0.1f, -0.17f}, {0.13f, 0.06f}), Ellipse({0.1f, -0.17f}, {0.13f, 0.06f})), hair);
      break;
    case BoyFace::goatee:
      p.Paint(Ellipse({0, -0.46f}, {0.08f, 0.1f}), hair);
      p.Paint(Union(Ellipse({-0.09f, -0.17f}, {0.1f, 0.04f}), Ellipse({0.09f, -0.17f}, {0.1f, 0.04f})), hair);
      break;
    case BoyFace::glasses:
      // The frame is a dark disc with a skin disc on top, leaving a rim of 0.04. The skin disc
      // also wipes out the eye painted earlier, so the eye is drawn again, without its glint.
      for (float x : {-0.21f, 0.21f}) {
        p.Paint(Circle({x, 0.0f}, 0.17f), Hex("#23262EFF"));
        p.Paint(Circle({x, 0.0f}, 0.13f), skin);
        p.Paint(Ellipse({x, 0.0f}, {0.075f, 0.1f}), Hex("#2A1A17FF"));
      }
      // The lenses end 0.04 from the middle and the bridge reaches 0.06, so it joins both.
      p.Paint(Segment({-0.06f, 0.02f}, {0.06f, 0.02f}, 0.03f), Hex("#23262EFF"));
      break;
    case BoyFace::sunglasses:
      // These lenses are meant to hide the eyes, so nothing is drawn again on top.
      p.Paint(Union(Circle({-0.21f, 0.0f}, 0.16f), Circle({0.21f, 0.0f}, 0.16f)), Hex("#23262EFF"));
      p.Paint(Segment({-0.06f, 0.04f}, {0.06f, 0.04f}, 0.03f), Hex("#23262EFF"));
      break;
    // Plain needs nothing more, and beard was dealt with above.
    default:
      break;
  }

  // Headwear.
  const Color hat = *look.hat_color ? Opaque(look.hat_color) : hair;
  // Hats go last, as they have to cover the hair whatever its style.
  switch (look.hat) {
    case BoyHat::crown:
      // The points run once round the crown, and the order makes the zigzag: tips at 0.92 and 0.96
      // with notches at 0.76 between them.
      p.Paint(Polygon({{-0.32f, 0.6f}, {0.32f, 0.6f}, {0.38f, 0.92f}, {0.19f, 0.76f}, {0, 0.96f}, {-0.19f, 0.76f},
                       {-0.38f, 0.92f}}),
              hat);
      p.Paint(Circle({0, 0.68f}, 0.05f), Hex("#D81E5BFF"));
      break;
    case BoyHat::cowboy:
      p.Paint(Ellipse({0, 0.42f}, {0.92f, 0.12f}), hat);
      p.Paint(RoundBox({0, 0.62f}, {0.38f, 0.2f}, 0.1f), hat);
      // The band is 0.01 wider than the crown on each side, so none of the crown shows past its
      // ends. It is the hat's own colour darkened by 35 percent.
      p.Paint(RoundBox({0, 0.5f}, {0.39f, 0.05f}, 0.02f), Color::Lerp(hat, Hex("#000000FF"), 0.35f));
      break;
    case BoyHat::cap:
      p.Paint(Ellipse({0, 0.42f}, {0.62f, 0.34f}), hat);
      p.Paint(Ellipse({0.05f, 0.3f}, {0.5f, 0.09f}), Color::Lerp(hat, Hex("#000000FF"), 0.2f));
      break;
    case BoyHat::beanie:
      p.Paint(Ellipse({0, 0.45f}, {0.6f, 0.4f}), hat);
      // Stripes come before the white cuff, and the bobble goes over the top edge.
      p.Paint(RoundBox({0, 0.56f}, {0.6f, 0.06f}, 0.03f), trim);
      p.Paint(RoundBox({0, 0.7f}, {0.5f, 0.05f}, 0.03f), trim);
      p.Paint(RoundBox({0, 0.3f}, {0.62f, 0.08f}, 0.05f), Hex("#FFFFFFFF"));
      p.Paint(Circle({0, 0.88f}, 0.11f), Hex("#FFFFFFFF"));
      break;
    case BoyHat::tall_hat:
      p.Paint(Ellipse({0, 0.44f}, {0.82f, 0.1f}), hat);
      p.Paint(RoundBox({0, 0.7f}, {0.36f, 0.28f}, 0.04f), hat);
      p.Paint(RoundBox({0, 0.52f}, {0.37f, 0.06f}, 0.01f), Hex("#243B66FF"));
      // The buckle has the band's height and centre; if one moves, move the other too.
      p.Paint(RoundBox({0, 0.52f}, {0.08f, 0.06f}, 0.01f), Hex("#F2B632FF"));
      break;
    case BoyHat::santa:
      // The cone leans to one side, and the bobble below is placed by hand near its tip at (0.5,
      // 0.94). The trim hides the cone's straight lower edge.
      p.Paint(Polygon({{-0.55f, 0.42f}, {0.55f, 0.42f}, {0.5f, 0.94f}}), hat);
      p.Paint(RoundBox({0, 0.42f}, {0.62f, 0.1f}, 0.08f), trim);
      p.Paint(Circle({0.55f, 0.92f}, 0.12f), trim);
      break;
    case BoyHat::elf:
      p.Paint(Polygon({{-0.55f, 0.4f}, {0.55f, 0.4f}, {-0.35f, 0.96f}}), hat);
      p.Paint(RoundBox({0, 0.4f}, {0.6f, 0.07f}, 0.05f), trim);
      p.Paint(Circle({-0.38f, 0.94f}, 0.08f), Hex("#F5C542FF"));
      break;
    case BoyHat::turban:
      p.Paint(Ellipse({0, 0.5f}, {0.66f, 0.38f}), hat);
      p.Paint(Ellipse({0, 0.36f}, {0.64f, 0.12f}), Color::Lerp(hat, Hex("#C8B89AFF"), 0.5f));
      p.Paint(Circle({0, 0.48f}, 0.07f), Hex("#D81E5BFF"));
      break;
    case BoyHat::visor:
      p.Paint(Ellipse({0, 0.4f}, {0.62f, 0.36f}), hat);
      // A shape is a function that gives a negative value inside. This one makes a ring round the
      // head's centre, from 0.71 to 0.81: a distance of 0.80 gives 0.04 - 0.05 = -0.01, inside,
      // while 0.90 gives 0.09, outside.
      p.Paint([](vec2 q) { return std::abs(glm::length(q - vec2(0.0f, 0.02f)) - 0.76f) - 0.05f; }, Hex("#9FD8FFFF"));
      break;
    case BoyHat::pirate:
      p.Paint(RoundBox({0, 0.36f}, {0.6f, 0.09f}, 0.06f), Hex("#C8283AFF"));
      // The dip at 0.72 between the two peaks at 0.9 makes the hat's shape; the red band was
      // painted first and shows below its brim.
      p.Paint(Polygon({{-0.86f, 0.46f}, {0.86f, 0.46f}, {0.5f, 0.9f}, {0, 0.72f}, {-0.5f, 0.9f}}), hat);
      break;
    case BoyHat::none:
      break;
  }
}

template <int N>
void PortraitOf(Painter& p) {
  // The row is a template argument because a Recipe is a bare function pointer that receives
  // nothing but the Painter. N must be a row of kBoyLooks, and a row inserted in the middle shifts
  // the numbers used in kIcons.
  PaintBoy(p, kBoyLooks[N]);
}

// Layered like PaintBoy but with fixed colours. The hair behind is larger than the face in both
// directions (0.74 by 0.85 against 0.52 by 0.56), so it frames it, and the fringe goes on
// afterwards.
void PortraitLumi(Painter& p) {
  p.Paint(Circle({0, 0}, 1.0f), Hex("#FFF4D6FF"));
  p.Paint(Ellipse({0, 0.05f}, {0.74f, 0.85f}), Hex("#7A4A2AFF"));     // hair behind
  p.Paint(Ellipse({0, -1.05f}, {0.8f, 0.48f}), Hex("#FF8FB8FF"));     // dress
  p.Paint(RoundBox({0, -0.48f}, {0.12f, 0.14f}, 0.05f), Hex("#E3A985FF"));
  p.Paint(Ellipse({0, 0.0f}, {0.52f, 0.56f}), Hex("#F4C3A1FF"));
  p.Paint(Union(Ellipse({-0.25f, 0.42f}, {0.38f, 0.22f}), Ellipse({0.25f, 0.42f}, {0.38f, 0.22f})), Hex("#7A4A2AFF"));
  p.Paint(Circle({0, 0.78f}, 0.2f), Hex("#7A4A2AFF"));  // bun
  p.Paint(Ellipse({0.3f, 0.6f}, {0.12f, 0.07f}), Hex("#FF6FA5FF"));  // ribbon
  for (float x : {-0.2f, 0.2f}) {
    p.Paint(Ellipse({x, 0.02f}, {0.085f, 0.12f}), Hex("#2A1A17FF"));
    p.Paint(Circle({x + 0.03f, 0.07f}, 0.035f), Hex("#FFFFFFFF"));
    // Cheeks are placed from the eyes: 0.2 times 1.6 puts them 0.32 from the middle.
    p.Paint(Ellipse({x * 1.6f, -0.16f}, {0.1f, 0.06f}), Hex("#FF7FA8A0"));
  }
  p.Paint(Ellipse({0, -0.25f}, {0.09f, 0.05f}), Hex("#D9576BFF"));
}

// The judges' stickers: a tick on green for a right part, a cross on red
// for a wrong one.
void JudgeCorrect(Painter& p) {
  p.Outlined(Circle({0, 0}, 0.86f), Hex("#34C759FF"), Hex("#FFFFFFFF"), 0.1f);
  // Both strokes meet at (-0.12, -0.3), so the tick's corner has no gap; change the point in both.
  p.Paint(Union(Segment({-0.42f, 0.02f}, {-0.12f, -0.3f}, 0.12f), Segment({-0.12f, -0.3f}, {0.45f, 0.35f}, 0.12f)),
          Hex("#FFFFFFFF"));
}
void JudgeWrong(Painter& p) {
  p.Outlined(Circle({0, 0}, 0.86f), Hex("#FF3B30FF"), Hex("#FFFFFFFF"), 0.1f);
  p.Paint(Union(Segment({-0.34f, -0.34f}, {0.34f, 0.34f}, 0.12f), Segment({-0.34f, 0.34f}, {0.34f, -0.34f}, 0.12f)),
          Hex("#FFFFFFFF"));
}

// Store pictures of the rewards that won levels hand out (the reveal fills
// them in): a dancer mid-move for each dance, the alpaca, the home objects
// and a makeup palette.
// A dancer's pose: her colour, how far she leans, and where her hands and
// feet are.
struct DancePose {
  const char* color;
  // Added to the x of the head, the shoulders and the top of the trunk. The hips stay put, so the
  // figure bends rather than slides.
  float lean;
  // Positions in the cell, not offsets from the body, so lean doesn't move them. Left means the
  // picture's left, at negative x.
  vec2 left_hand, right_hand, left_foot, right_foot;
};
// The row number is the argument of DancePicture in kIcons, so keep the order or change both.
constexpr DancePose kDancePoses[] = {
    {"#FF7FA8FF", -0.12f, {-0.55f, 0.55f}, {0.5f, 0.05f}, {-0.42f, -0.82f}, {0.38f, -0.7f}},   // chicken
    {"#8C7BE0FF", 0.0f, {-0.55f, 0.3f}, {0.5f, 0.35f}, {-0.42f, -0.82f}, {0.38f, -0.6f}},      // horse trot
    {"#4FA8FFFF", 0.12f, {-0.55f, 0.05f}, {0.5f, 0.65f}, {-0.42f, -0.82f}, {0.38f, -0.5f}},    // robot
    {"#FFB347FF", -0.08f, {-0.5f, -0.15f}, {0.48f, -0.1f}, {-0.36f, -0.84f}, {0.32f, -0.84f}},  // sway
    {"#5CC46AFF", 0.14f, {-0.3f, 0.86f}, {0.36f, 0.86f}, {-0.3f, -0.84f}, {0.3f, -0.84f}},     // snake
    {"#FF5F9EFF", -0.16f, {-0.62f, 0.22f}, {0.55f, 0.42f}, {-0.55f, -0.6f}, {0.28f, -0.86f}},   // twist
    {"#8FB86AFF", 0.04f, {-0.62f, 0.3f}, {0.58f, 0.3f}, {-0.4f, -0.84f}, {0.24f, -0.8f}},      // zombie shuffle
};
template <int kMove>
void DancePicture(Painter& p) {
  // kMove must be a row of kDancePoses; nothing here checks it.
  const DancePose& pose = kDancePoses[kMove];
  const Color body = Hex(pose.color), edge = Hex("#3D2C6BFF");
  const float lean = pose.lean;
  // With a lean of -0.12 the head is at x -0.07 and the top of the trunk at -0.10, while the hips
  // stay at -0.04.
  Shape dancer = Union(Circle({0.05f + lean, 0.58f}, 0.2f), Segment({0.02f + lean, 0.36f}, {-0.04f, -0.2f}, 0.14f));
  dancer = Union(dancer, Union(Segment({0.0f + lean, 0.22f}, pose.left_hand, 0.08f),
                               Segment({0.02f + lean, 0.22f}, pose.right_hand, 0.08f)));
  // The legs start level with the trunk's lower end, close to either side of the hips, so they
  // join it.
  dancer = Union(dancer, Union(Segment({-0.06f, -0.2f}, pose.left_foot, 0.09f),
                               Segment({-0.02f, -0.2f}, pose.right_foot, 0.09f)));
  // Limbs are gathered into one shape first; outlined one by one, they would show dark lines where
  // they cross the body.
  p.Outlined(dancer, body, edge, 0.06f);
  Shape note = Union(Ellipse({0.58f, -0.08f}, {0.14f, 0.1f}), Segment({0.7f, -0.05f}, {0.7f, 0.45f}, 0.04f));
  p.Outlined(note, Hex("#FFD23FFF"), edge, 0.04f);
}
void AlpacaPicture(Painter& p) {
  const Color wool = Hex("#F5EBDDFF"), edge = Hex("#8A6A4AFF");
  // Neck, head and ears overlap in turn: the neck reaches up to 0.38, the head spans 0.12 to 0.72
  // and the ears begin at 0.58.
  Shape head = Union(Ellipse({0.0f, -0.12f}, {0.42f, 0.5f}), Union(Ellipse({0, 0.42f}, {0.46f, 0.3f}),
                     Union(Ellipse({-0.34f, 0.78f}, {0.1f, 0.2f}), Ellipse({0.34f, 0.78f}, {0.1f, 0.2f}))));
  p.Outlined(head, wool, edge, 0.07f);
  p.Paint(Ellipse({0, -0.42f}, {0.26f, 0.2f}), Hex("#E8D2BCFF"));
  p.Paint(Circle({-0.18f, 0.08f}, 0.07f), Hex("#3A2A2AFF"));
  p.Paint(Circle({0.18f, 0.08f}, 0.07f), Hex("#3A2A2AFF"));
  p.Paint(Segment({-0.08f, -0.45f}, {0.08f, -0.45f}, 0.03f), Hex("#8A6A4AFF"));
  p.Paint(RoundBox({0, -0.8f}, {0.34f, 0.1f}, 0.08f), Hex("#FF7FA8FF"));
}
void MirrorPicture(Painter& p) {
  const Color frame = Hex("#E0A93BFF"), edge = Hex("#8A5A12FF");
  p.Outlined(Union(Ellipse({0, 0.18f}, {0.5f, 0.68f}), RoundBox({0, -0.78f}, {0.42f, 0.1f}, 0.06f)), frame, edge,
             0.06f);
  // The frame ends at -0.5 and the foot starts at -0.68, so this stem bridges the gap between
  // them.
  p.Paint(Segment({0, -0.5f}, {0, -0.7f}, 0.08f), frame);
  // The glass shares the frame's centre and is 0.12 smaller in both directions, which leaves an
  // even rim.
  p.Paint(Ellipse({0, 0.18f}, {0.38f, 0.56f}), Hex("#BFE6FFFF"));
  p.Paint(Segment({-0.2f, 0.45f}, {0.05f, 0.62f}, 0.05f), Hex("#FFFFFFC0"));
  p.Paint(Star({0.18f, -0.05f}, 0.16f, 0.07f, 4), Hex("#FFFFFFE0"));
}
void LavaLampPicture(Painter& p) {
  const Color edge = Hex("#3D2C6BFF");
  // The glass goes first. The base and the cap meet its edges at -0.45 and 0.72, and their
  // outlines are painted over its own.
  p.Outlined(Polygon({{-0.2f, 0.72f}, {0.2f, 0.72f}, {0.36f, -0.45f}, {-0.36f, -0.45f}}), Hex("#FF9A3CFF"), edge,
             0.06f);
  p.Paint(Circle({-0.05f, 0.35f}, 0.1f), Hex("#FFE27AFF"));
  p.Paint(Ellipse({0.08f, -0.05f}, {0.14f, 0.18f}), Hex("#FFE27AFF"));
  p.Paint(Circle({-0.12f, -0.3f}, 0.08f), Hex("#FFE27AFF"));
  p.Outlined(Polygon({{-0.44f, -0.45f}, {0.44f, -0.45f}, {0.3f, -0.9f}, {-0.3f, -0.9f}}), Hex("#8C7BE0FF"), edge,
             0.06f);
  p.Outlined(RoundBox({0, 0.8f}, {0.16f, 0.08f}, 0.04f), Hex("#8C7BE0FF"), edge, 0.05f);
}
// A makeup palette: six pans of the set's colours, the last kind marked
// with dots (polka) or a shine.
struct PaletteLook {
  // Unlike the portraits' colours these carry alpha digits, because they go straight to Hex. A
  // pan's index also picks its place on the palette and the colour of its dot.
  const char* pans[6];
  const char* case_color;
  bool dotted;
};
// The row number is the argument of PalettePicture in kIcons, so new rows belong at the end.
constexpr PaletteLook kPalettes[] = {
    {{"#FF4D6DFF", "#FF9A3CFF", "#FFD23FFF", "#5CC46AFF", "#4FA8FFFF", "#8C7BE0FF"}, "#FFFFFFFF", false},  // rainbow
    {{"#F2C6A8FF", "#E3A587FF", "#D98C7AFF", "#F5D9C8FF", "#C97B6BFF", "#EBB9A0FF"}, "#FFFFFFFF", false},  // natural
    {{"#1E1C22FF", "#FFFFFFFF", "#1E1C22FF", "#FFFFFFFF", "#1E1C22FF", "#FFFFFFFF"}, "#FFE1EEFF", true},   // polka dots
    {{"#F2C94CFF", "#E0A93BFF", "#FFE27AFF", "#C8902BFF", "#FFF1B0FF", "#B8770EFF"}, "#FFF6DDFF", false},  // gold
    {{"#FF6F61FF", "#FFB347FF", "#2FA7A0FF", "#FF5F9EFF", "#FFD23FFF", "#5CC46AFF"}, "#FFFFFFFF", false},  // hawaiian
    {{"#8C4FC7FF", "#B58AE6FF", "#6A3A9EFF", "#D6B8F5FF", "#9E5FD9FF", "#4E2A78FF"}, "#FFFFFFFF", false},  // purple
    {{"#FFD23FFF", "#F2B632FF", "#7A4A2AFF", "#FFE27AFF", "#5CC46AFF", "#F08A24FF"}, "#FFFFFFFF", false},  // sunflower
    {{"#8A0F24FF", "#1E1C22FF", "#C8283AFF", "#4A1A2AFF", "#E8E2E6FF", "#5A0A1AFF"}, "#3A2A3AFF", false},  // vampire
    {{"#BFE6FFFF", "#FFFFFFFF", "#7FC4F2FF", "#DDEFFBFF", "#4FA8FFFF", "#A8C8E8FF"}, "#EEF6FFFF", false},  // winter
};
template <int N>
void PalettePicture(Painter& p) {
  // N must be a row of kPalettes.
  const PaletteLook& look = kPalettes[N];
  p.Outlined(Ellipse({0, 0}, {0.9f, 0.72f}), Hex(look.case_color), Hex("#3D2C6BFF"), 0.06f);
  p.Erase(Circle({0.4f, -0.34f}, 0.15f));
  // Six places, one for each pan, arranged round the case so that they stay clear of the thumb
  // hole at the lower right.
  const vec2 at[] = {{-0.55f, 0.05f}, {-0.32f, 0.38f}, {0.02f, 0.48f}, {0.36f, 0.32f}, {-0.42f, -0.3f}, {-0.08f, -0.4f}};
  for (int i = 0; i < 6; ++i) {
    p.Outlined(Circle(at[i], 0.15f), Hex(look.pans[i]), Hex("#3D2C6B60"), 0.025f);
    // Dots are white on even pans and dark on odd ones, the reverse of the polka row's pans.
    // Another dotted row has to alternate dark and white in the same way, or its dots vanish.
    if (look.dotted) p.Paint(Circle(at[i] + vec2(0.04f, 0.04f), 0.045f), Hex(i % 2 ? "#1E1C22FF" : "#FFFFFFFF"));
  }
}
// The balloon bear: a round bear's head on a string.
void BearBalloonPicture(Painter& p) {
  const Color fur = Hex("#C98A5AFF"), edge = Hex("#6B4226FF");
  // The string goes first, and its upper end at -0.32 disappears behind the head, which reaches
  // down to -0.34.
  p.Paint(Segment({0.0f, -0.32f}, {0.08f, -0.92f}, 0.025f), Hex("#8A6A4AFF"));
  Shape head = Union(Circle({0, 0.22f}, 0.56f), Union(Circle({-0.46f, 0.66f}, 0.2f), Circle({0.46f, 0.66f}, 0.2f)));
  p.Outlined(head, fur, edge, 0.06f);
  p.Paint(Circle({-0.46f, 0.66f}, 0.1f), Hex("#F5B5A0FF"));
  p.Paint(Circle({0.46f, 0.66f}, 0.1f), Hex("#F5B5A0FF"));
  p.Paint(Ellipse({0, 0.05f}, {0.24f, 0.18f}), Hex("#F1D3B5FF"));
  p.Paint(Ellipse({0, 0.12f}, {0.08f, 0.06f}), Hex("#3A2A2AFF"));
  p.Paint(Circle({-0.2f, 0.34f}, 0.06f), Hex("#3A2A2AFF"));
  p.Paint(Circle({0.2f, 0.34f}, 0.06f), Hex("#3A2A2AFF"));
  p.Paint(Ellipse({-0.28f, 0.52f}, {0.1f, 0.06f}), Hex("#FFFFFF70"));
  // The knot comes last, as it straddles the head's lower edge and has to cover the outline there.
  p.Paint(Polygon({{-0.1f, -0.4f}, {0.1f, -0.4f}, {0.0f, -0.3f}}), edge);
}
// The eagle friend: wings spread, white head, yellow beak.
void EaglePicture(Painter& p) {
  const Color feather = Hex("#6B4226FF"), edge = Hex("#3A2414FF");
  // The right wing is the left one with x negated; change the points in pairs to keep the bird
  // even.
  Shape wings = Union(Polygon({{-0.1f, 0.05f}, {-0.95f, 0.45f}, {-0.85f, 0.15f}, {-0.6f, -0.05f}, {-0.15f, -0.2f}}),
                      Polygon({{0.1f, 0.05f}, {0.95f, 0.45f}, {0.85f, 0.15f}, {0.6f, -0.05f}, {0.15f, -0.2f}}));
  Shape body = Union(Ellipse({0, -0.15f}, {0.24f, 0.42f}), Polygon({{-0.18f, -0.5f}, {0.18f, -0.5f}, {0, -0.85f}}));
  p.Outlined(Union(wings, body), feather, edge, 0.05f);
  // The head has its own fill, so it can't be part of the union. It is painted over the body,
  // which reaches up behind it to 0.27.
  p.Outlined(Circle({0, 0.4f}, 0.24f), Hex("#FFFFFFFF"), edge, 0.05f);
  // Beak and single eye are both right of the middle, so the head is seen from the side while the
  // wings are seen from the front.
  p.Paint(Polygon({{0.12f, 0.42f}, {0.38f, 0.34f}, {0.14f, 0.26f}}), Hex("#F7B928FF"));
  p.Paint(Circle({0.06f, 0.46f}, 0.045f), Hex("#1E1C22FF"));
}

// The start screen's edit button: the Lumi's head and shoulders with a
// pencil across.
void EditCharacterIcon(Painter& p) {
  const Color fill = Hex("#FFFFFFFF"), edge = Hex("#00000040");
  // The figure stands 0.15 left of the middle to make room for the pencil, which is painted over
  // its shoulder.
  p.Outlined(Union(Circle({-0.15f, 0.3f}, 0.36f), Ellipse({-0.15f, -0.62f}, {0.62f, 0.38f})), fill, edge, 0.06f);
  Shape pencil = Segment({0.1f, -0.55f}, {0.72f, 0.2f}, 0.13f);
  p.Outlined(pencil, Hex("#FFD23FFF"), Hex("#3D2C6BFF"), 0.05f);
  p.Paint(Polygon({{0.0f, -0.7f}, {0.2f, -0.58f}, {0.04f, -0.44f}}), Hex("#3D2C6BFF"));
  // The rubber is centred on the pencil's end with a radius of 0.12 against the pencil's 0.13, so
  // the outline round it survives.
  p.Paint(Circle({0.72f, 0.2f}, 0.12f), Hex("#FF7FA8FF"));
}

// The start screen's store button: a shopping bag with a heart.
void StoreBagIcon(Painter& p) {
  const Color edge = Hex("#3D2C6BFF");
  // The handle comes before the bag, whose top edge at 0.36 hides the lower ends at 0.3. The three
  // strokes share their upper corners at (-0.22, 0.72) and (0.22, 0.72).
  p.Paint(Segment({-0.3f, 0.3f}, {-0.22f, 0.72f}, 0.07f), edge);
  p.Paint(Segment({0.3f, 0.3f}, {0.22f, 0.72f}, 0.07f), edge);
  p.Paint(Segment({-0.22f, 0.72f}, {0.22f, 0.72f}, 0.07f), edge);
  p.Outlined(Polygon({{-0.62f, 0.36f}, {0.62f, 0.36f}, {0.74f, -0.82f}, {-0.74f, -0.82f}}), Hex("#FFFFFFFF"), edge,
             0.06f);
  p.Paint(Heart({0, -0.28f}, 0.5f), Hex("#FF5F9EFF"));
}

// Names are matched exactly, case included. If two entries had the same name, Find would return
// the earlier one.
struct Entry {
  std::string_view name;
  Recipe paint;
};
// The inline icons by their names (ui_sprites.cpp), then the store's tabs.
constexpr Entry kIcons[] = {
    {"icon_coin", Coin},           {"icon_divide", Divide},
    {"icon_star", StarIcon},       {"icon_heart", HeartIcon},
    {"icon_video", Video},         {"icon_chest_key", ChestKey},
    {"icon_blush", Blush},         {"store/tab_character", TabCharacter},
    {"store/tab_color", TabColor}, {"store/tab_dance", TabDance},
    {"store/tab_him", TabHim},     {"store/tab_meta_item", TabMetaItem},
    {"store/tab_mount", TabMount},
    {"ui/edit_character", EditCharacterIcon},
    {"ui/store_bag", StoreBagIcon},
    {"convo/lumi", PortraitLumi},
    {"convo/boyfriend", PortraitOf<0>},
    {"convo/normal_boyfriend", PortraitOf<0>},
    {"convo/spongebob_boyfriend", PortraitOf<1>},
    {"convo/waldo_boyfriend", PortraitOf<2>},
    {"convo/mario_boyfriend", PortraitOf<3>},
    {"convo/prince_charming_boyfriend", PortraitOf<4>},
    {"convo/jacksparrow_boyfriend", PortraitOf<5>},
    {"convo/beast_prince_boyfriend", PortraitOf<6>},
    {"convo/ken_boyfriend", PortraitOf<7>},
    {"convo/prince_justin_boyfriend", PortraitOf<8>},
    {"convo/aladdin_boyfriend", PortraitOf<9>},
    {"convo/flyn_boyfriend", PortraitOf<10>},
    {"convo/jack_nightmare_boyfriend", PortraitOf<11>},
    {"convo/woody_boyfriend", PortraitOf<12>},
    {"convo/buzzlightyear_boyfriend", PortraitOf<13>},
    {"convo/pilgrim_boyfriend", PortraitOf<14>},
    {"convo/santa_boyfriend", PortraitOf<15>},
    {"convo/elf_boyfriend", PortraitOf<16>},
    {"judge/correct", JudgeCorrect},
    {"judge/wrong", JudgeWrong},
    {"store/chicken_dance", DancePicture<0>},
    {"store/gangnam_dance", DancePicture<1>},
    {"store/robot_dance", DancePicture<2>},
    {"store/normal_dance", DancePicture<3>},
    {"store/snake_dance", DancePicture<4>},
    {"store/twist_dance", DancePicture<5>},
    {"store/zombie_dance", DancePicture<6>},
    {"store/alpaca_mount", AlpacaPicture},
    {"store/normal_boyfriend", PortraitOf<0>},
    {"store/spongebob_boyfriend", PortraitOf<1>},
    {"store/waldo_boyfriend", PortraitOf<2>},
    {"store/mario_boyfriend", PortraitOf<3>},
    {"store/prince_charming_boyfriend", PortraitOf<4>},
    {"store/jacksparrow_boyfriend", PortraitOf<5>},
    {"store/beast_prince_boyfriend", PortraitOf<6>},
    {"store/ken_boyfriend", PortraitOf<7>},
    {"store/prince_justin_boyfriend", PortraitOf<8>},
    {"store/aladdin_boyfriend", PortraitOf<9>},
    {"store/flyn_boyfriend", PortraitOf<10>},
    {"store/jack_nightmare_boyfriend", PortraitOf<11>},
    {"store/woody_boyfriend", PortraitOf<12>},
    {"store/buzzlightyear_boyfriend", PortraitOf<13>},
    {"store/pilgrim_boyfriend", PortraitOf<14>},
    {"store/santa_boyfriend", PortraitOf<15>},
    {"store/elf_boyfriend", PortraitOf<16>},
    {"store/magic_mirror", MirrorPicture},
    {"store/lava_lamp", LavaLampPicture},
    {"store/bear_cup_balloon", BearBalloonPicture},
    {"store/eagle", EaglePicture},
    {"store/rainbow_makeup", PalettePicture<0>},
    {"store/default_makeup", PalettePicture<1>},
    {"store/black_and_while_polka_makeup", PalettePicture<2>},
    {"store/gold_makeup", PalettePicture<3>},
    {"store/hawaiian_makeup", PalettePicture<4>},
    {"store/purple_makeup", PalettePicture<5>},
    {"store/sunflower_makeup", PalettePicture<6>},
    {"store/vampire_makeup", PalettePicture<7>},
    {"store/winter_makeup", PalettePicture<8>},
};

}  // namespace

// Paints the whole atlas up front. Names that share a recipe, such as a boyfriend's "convo/" and
// "store/" entries, still get a cell each, so the picture is painted twice.
UiIcons::UiIcons() {
  const int count = int(std::size(kIcons));
  // Rounds up so that a last row that isn't full still gets space: 10 icons in 4 columns would
  // need (10 + 3) / 4 = 3 rows. This is set before the buffer is sized.
  rows_ = (count + kColumns - 1) / kColumns;
  // Four bytes a pixel, starting at zero, so whatever a recipe leaves unpainted stays transparent.
  // The casts keep the product from being worked out in int.
  pixels_.assign(std::size_t(width()) * std::size_t(height()) * 4, 0);
  for (int i = 0; i < count; ++i) {
    names_.push_back(kIcons[i].name);
    // The last two arguments are the cell's first pixel: with 4 columns, icon 5 starts at (kCell,
    // kCell). pixels_ must keep its size while the recipes paint.
    Painter painter(pixels_, width(), (i % kColumns) * kCell, (i / kColumns) * kCell);
    kIcons[i].paint(painter);
  }
}

// Searches the names in order, and leaves out as it was when it returns false.
bool UiIcons::Find(std::string_view name, IconArea& out) const {
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] != name) continue;
    // Half a pixel in from the cell's edges, so filtering never reaches a
    // neighbour.
    const float w = float(width()), h = float(height());
    // Has to be the same arithmetic as in the constructor, or names would lead to other icons'
    // cells.
    const int col = int(i) % kColumns, row = int(i) / kColumns;
    // With cells of 64 pixels, column 1 runs from 64.5 / w to 127.5 / w, the centres of its first
    // and last pixels. v0 belongs to the cell's first pixel row, which the draw list puts at the
    // bottom of a rect.
    out.u0 = (float(col * kCell) + 0.5f) / w;
    out.u1 = (float((col + 1) * kCell) - 0.5f) / w;
    out.v0 = (float(row * kCell) + 0.5f) / h;
    out.v1 = (float((row + 1) * kCell) - 0.5f) / h;
    return true;
  }
  return false;
}

// Goes from index to sprite to name to area. The result is false both for an index with no sprite
// and for a sprite whose name has no icon; the null test must stay first.
bool UiIcons::FindInline(int index, IconArea& out) const {
  const InlineSprite* sprite = InlineSprites::Find(index);
  return sprite && Find(sprite->name, out);
}

}  // namespace lumi::render
