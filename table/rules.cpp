/*
 * Answers rule questions by asking the table link first whether a card is wanted at all, then the
 * hook for the current game kind. Where a game has no hook, the answer is permissive. Two helpers
 * for the rotation part of column-major matrices stand apart from this.
 */
#include "table/rules.h"

#include <cmath>

#include "core/cardhooks.h"
#include "table/tablehooks.h"

namespace {


// The games that answer the rule questions themselves.
bool hasRuleHooks(uint8_t kind) {
  // isplayable and mayplayon ask hooks only for the kinds listed here; a game left out has every
  // card allowed while play is open.
  switch (kind) {
    case gkMauMau:
    case gkTolb:
    case gkSchwimmen:
    case gkRomme:
    case gkDoppelkopf:
    case gkSchafkopf:
    case gkSchnapsen:
    case gkJass:
    case gkHearts:
    case gkGoFish: return true;
    default: return false;
  }
}

}  // namespace

bool isplayable(const TPileCard& card) {
  TTableLink& L = tableLink();
  if (!L.playAllowed()) return false;
  const uint8_t kind = currentGameKind();
  if (!hasRuleHooks(kind) || !L.legalCard) return true;
  return L.legalCard(kind, card);
}

bool mayplayon(TCard a, TCard b, bool simulate) {
  TTableLink& L = tableLink();
  if (!L.playAllowed()) return false;
  const uint8_t kind = currentGameKind();
  // Go Fish has a legal-card hook but nothing to play on.
  if (!hasRuleHooks(kind) || kind == gkGoFish || !L.mayPlayOn) return true;
  return L.mayPlayOn(kind, a, b, simulate);
}

bool playgate() {
  TTableLink& L = tableLink();
  if (!L.playAllowed()) return true;
  const uint8_t kind = currentGameKind();
  // Mau-Mau keeps the gate shut whenever a card is asked for; Tolb opens it only if some card can
  // be selected.
  if (kind == gkMauMau) return false;
  if (kind == gkTolb && L.anyCardSelectable) return L.anyCardSelectable(kind);
  return true;
}

uint8_t wishsuit() {
  TTableLink& L = tableLink();
  const TCard top = pileCardAt(pileAt(14), 1).code;
  const int wished = L.maumauWishedSuit();
  // A wish counts only while a card of role 33 is the first of pile 14; otherwise that card's own
  // suit holds.
  if (wished != 0 && L.maumauCardRole(top) == 33) return static_cast<uint8_t>(wished);
  return top.f;
}

// The translation is left out, so this turns directions, not points.
void mat3apply(const double m[16], double out[3], double x, double y, double z) {
  out[0] = m[0] * x + m[4] * y + m[8] * z;
  out[1] = m[1] * x + m[5] * y + m[9] * z;
  out[2] = m[2] * x + m[6] * y + m[10] * z;
}

void mat3invert(const double m[16], double out[16]) {
  // a b c / d e f / g h i in row terms of the column-major elements.
  const float a = float(m[0]), b = float(m[4]), c = float(m[8]);
  const float d = float(m[1]), e = float(m[5]), f = float(m[9]);
  const float g = float(m[2]), h = float(m[6]), i = float(m[10]);
  const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  if (det == 0 || !std::isfinite(det)) {
    // A singular part has no inverse; the identity keeps callers finite.
    out[0] = out[5] = out[10] = 1;
    out[1] = out[2] = out[4] = out[6] = out[8] = out[9] = 0;
    return;
  }
  // Cofactors over the determinant: a scale by 2 has det 8 and gives 4 / 8 = 0.5. The inputs were
  // copied first, so out may be m itself.
  out[0] = (e * i - f * h) / det;
  out[4] = (c * h - b * i) / det;
  out[8] = (b * f - c * e) / det;
  out[1] = (f * g - d * i) / det;
  out[5] = (a * i - c * g) / det;
  out[9] = (c * d - a * f) / det;
  out[2] = (d * h - e * g) / det;
  out[6] = (b * g - a * h) / det;
  out[10] = (a * e - b * d) / det;
}
