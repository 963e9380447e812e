#include "app/panelservice.h"

#include <array>

#include "app/cardtextures.h"
#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/glapp.h"
#include "core/coreservices.h"
#include "core/infopanel.h"

namespace {

// A text line's place, size and picture as the panel was built.
struct TLineDefault {
  int32_t element = 0;
  int16_t x = 0, y = 0;
  int32_t width = 0, height = 0;
  int32_t baseX = 0, baseWidth = 0;
  int16_t picture = 0;
  float scale = 1;
};
std::array<TLineDefault, 3 * kPanelSeats + 1> g_lines{};
int g_lineCount = 0;

bool ready() { return glapp && ipanelDlg > 0; }

void visible(int32_t el, bool v) {
  if (el > 0) glapp->setVisible(ipanelDlg, el, v);
}

void picture(int32_t el, int pic) {
  if (el > 0) glapp->setPicture(ipanelDlg, el, panelPictureTexture(pic));
}

// The suit and game-type marks: suits on the icon elements, Null, Grand and
// Ramsch on the three pictures after them.
int32_t typeElement(int pic) {
  if (pic >= ppClubs && pic <= ppDiamonds) return ipanelIconIds[pic];
  if (pic >= ppNull && pic <= ppRamsch) return ipanelFPicIds[pic - ppNull + 1];
  // Jass's games without a trump suit (its game kinds 15, 16, 18 and 19)
  // show on the first suit element.
  if (pic == 15 || pic == 16 || pic == 18 || pic == 19) return ipanelIconIds[1];
  return 0;
}

// The two marks share one place: a game shows one of them at a time
// (Mau-Mau's direction) or both (Schafkopf's "Kontra" and "Re"). With both
// shown the second stands one column step above the first, on the first
// entry's place: on one spot "Re" covered "Kontra".
void placeSecondMark() {
  if (ipanelRoundPicIds[1] <= 0 || ipanelRoundPicIds[2] <= 0) return;
  const TFXLElement& first = glapp->element(ipanelDlg, ipanelRoundPicIds[1]);
  const int16_t y = first.visible ? glapp->element(ipanelDlg, 1).y : first.y;
  glapp->element(ipanelDlg, ipanelRoundPicIds[2]).y = y;
}

void hideTypeMarks() {
  for (int k = 1; k <= 5; ++k) visible(ipanelIconIds[k], false);
  for (int k = 1; k <= 3; ++k) visible(ipanelFPicIds[k], false);
}

TInfoPanel windowPanel() {
  TInfoPanel p;
  p.show = [](bool shown) {
    if (ready()) glapp->setDialogShown(ipanelDlg, shown);
  };
  p.clearMarks = [] {
    if (!ready()) return;
    for (int n = 1; n <= kPanelEntries; ++n) {
      glapp->setVisible(ipanelDlg, n, false);
      glapp->setEnabled(ipanelDlg, n, true);
    }
    hideTypeMarks();
    for (int k = 1; k <= 2; ++k) visible(ipanelRoundPicIds[k], false);
  };
  p.entry = [](int n, int pic, bool v) {
    if (!ready() || n < 1 || n > kPanelEntries) return;
    picture(n, pic);
    visible(n, v);
  };
  p.mark = [](int n, int pic, bool v) {
    if (!ready() || n < 1 || n > 2) return;
    picture(ipanelRoundPicIds[n], pic);
    visible(ipanelRoundPicIds[n], v);
    placeSecondMark();
  };
  p.typeMarker = [](int pic) {
    if (!ready()) return;
    hideTypeMarks();
    const int32_t el = typeElement(pic);
    picture(el, pic);
    visible(el, true);
  };
  p.seatMarker = [](int seat, int pic, bool v) {
    if (!ready() || seat < 1 || seat > kPanelSeats) return;
    picture(turnMarkerIds[seat], pic);
    visible(turnMarkerIds[seat], v);
  };
  p.cardButton = [](int slot, bool v) {
    if (ready() && slot >= 1 && slot <= kPanelCardButtons && cardButtonIds[slot] > 0)
      glapp->setVisibleNow(ipanelDlg, cardButtonIds[slot], v);
  };
  p.seatText = [](int seat, const std::string& text) {
    if (!ready() || seat < 1 || seat > kPanelSeats || seatSubLabelIds[seat] <= 0) return;
    glapp->setCaption(ipanelDlg, seatSubLabelIds[seat], text);
    visible(seatSubLabelIds[seat], !text.empty());
  };
  p.seatLabel = [](int seat, const std::string& text, bool v) {
    if (!ready() || seat < 1 || seat > kPanelSeats || seatLabelIds[seat] <= 0) return;
    glapp->setCaption(ipanelDlg, seatLabelIds[seat], text);
    visible(seatLabelIds[seat], v);
  };
  p.text = [](int line, const std::string& text, bool v) {
    if (!ready() || line != 1 || ipanelTextLineId <= 0) return;
    glapp->setCaption(ipanelDlg, ipanelTextLineId, text);
    visible(ipanelTextLineId, v);
  };
  // The panel is drawn anew every frame.
  p.redraw = [] {};
  // The poker panel keeps no element ids: its labels are elements 1 and 2.
  p.pokerLabel = [](int label, const std::string& text) {
    if (glapp && pokerPanelDlg > 0 && (label == 1 || label == 2)) glapp->setCaption(pokerPanelDlg, label, text);
  };
  return p;
}

}  // namespace

int32_t panelPictureTexture(int pic) {
  if (pic >= ppClubs && pic <= ppDiamonds && ipanelIconTex.at(size_t(pic - 1)) > 0)
    return ipanelIconTex.at(size_t(pic - 1));
  if (pic >= ppNull && pic <= ppRamsch && ipanelFTex[pic - ppNull + 1] > 0) return ipanelFTex[pic - ppNull + 1];
  if (pic >= kPanelMarkFirst && pic <= kPanelMarkLast && ipanelMarkTex[pic - kPanelMarkFirst] > 0)
    return ipanelMarkTex[pic - kPanelMarkFirst];
  // A picture without a texture shows nothing; a turn marker then draws the
  // standard turn picture.
  return pic == ppTurn ? turnMarkerTex : 0;
}

void installInfoPanel() {
  g_lineCount = 0;
  if (!ready()) return;
  infoPanel() = windowPanel();
  coreServices().shell.resetInfoPanel = [] { resetInfoPanel(); };
}

void uninstallInfoPanel() {
  g_lineCount = 0;
  resetInfoPanelService();
  coreServices().shell.resetInfoPanel = [] {};
}

namespace {

// The layout docks an element near the foot of the 600-high info panel to
// the panel's foot, and moves the panel itself down: the two marks beside
// the entries stood partly below the window's lower edge. They take the
// column's next step below its first entry instead, whole inside the window
// and as far from that entry as the entries are from each other.
void placeColumnMarks() {
  const TFXLElement& first = glapp->element(ipanelDlg, 1);
  const int step = first.y - glapp->element(ipanelDlg, 2).y;
  for (int k = 1; k <= 2; ++k)
    if (ipanelRoundPicIds[k] > 0) glapp->element(ipanelDlg, ipanelRoundPicIds[k]).y = int16_t(first.y + step);
}

}  // namespace

void noteInfoPanelDefaults() {
  g_lineCount = 0;
  if (!ready()) return;
  placeColumnMarks();
  for (int s = 1; s <= kPanelSeats; ++s)
    for (int32_t el : {seatLabelIds[s], seatSubLabelIds[s], turnMarkerIds[s]}) {
      if (el <= 0) continue;
      const TFXLElement& e = glapp->element(ipanelDlg, el);
      g_lines[size_t(g_lineCount++)] = {el, e.x, e.y, e.width, e.height, e.baseX, e.baseWidth, e.picture, e.scale};
    }
}

void resetInfoPanel() {
  if (!ready()) return;
  // What the seats said and showed belongs to the deal that made it: a kept
  // bubble ("21 Punkte") has no expiry and would stand on the next table.
  for (int s = 1; s <= kPanelSeats; ++s)
    for (int32_t el : {seatLabelIds[s], seatSubLabelIds[s]}) {
      if (el <= 0) continue;
      glapp->setVisibleNow(ipanelDlg, el, false);
      glapp->setCaption(ipanelDlg, el, "");
    }
  // So does the parties' points line Jass keeps beside the hand.
  if (ipanelTextLineId > 0) {
    glapp->setVisibleNow(ipanelDlg, ipanelTextLineId, false);
    glapp->setCaption(ipanelDlg, ipanelTextLineId, "");
  }
  // So do the marks in the panel's row: Doppelkopf's "Re" and "Ko", Mau-Mau's
  // penalties, Schwimmen's passes; a game sets its own again as they come.
  for (int n = 1; n <= kPanelEntries; ++n) glapp->setVisibleNow(ipanelDlg, n, false);
  // So does the trump or game-type tile: a game that shows one sets it again
  // once it is known.
  for (int32_t el : {ipanelIconIds[1], ipanelIconIds[2], ipanelIconIds[3], ipanelIconIds[4], ipanelIconIds[5],
                     ipanelFPicIds[1], ipanelFPicIds[2], ipanelFPicIds[3]})
    if (el > 0) glapp->setVisibleNow(ipanelDlg, el, false);
  for (int i = 0; i < g_lineCount; ++i) {
    const TLineDefault& d = g_lines[size_t(i)];
    if (d.element > glapp->dialog(ipanelDlg).elementCount) continue;
    TFXLElement& e = glapp->element(ipanelDlg, d.element);
    e.x = d.x;
    e.y = d.y;
    e.width = d.width;
    e.height = d.height;
    e.baseX = d.baseX;
    e.baseWidth = d.baseWidth;
    e.picture = d.picture;
    e.scale = d.scale;
  }
  glapp->relayoutAll();
}
