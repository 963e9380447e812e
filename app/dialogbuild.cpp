#include "app/dialogbuild.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include "app/dialogelements.h"
#include "app/fileactions.h"
#include "app/dialogids.h"
#include "app/secondhalfoptions.h"
#include "app/gameoptionsdialogs.h"
#include "app/netdialogs.h"
#include "core/cardhooks.h"
#include "framework/dialogcalls.h"
#include "framework/dialogrender.h"
#include "platform/text.h"

namespace {

using kt::cp;

// The dialog being built and the small creation helpers every builder uses.
struct TBuild {
  TFXLDialogCalls& ui;
  const TDialogBuildHooks& hooks;
  int32_t d = 0;

  std::string F(std::string_view utf8Key) const {
    return hooks.fragment ? hooks.fragment(cp(utf8Key)) : std::string();
  }
  void texture(int32_t& id, const std::string& file) const {
    if (hooks.loadTexture) hooks.loadTexture(id, file);
  }

  // Window style 10, the menu background, title scale 1.8, no border. The
  // large title stands on the panel's face, as the options dialogs' do: at
  // the top it lay across the panel's rim.
  void menuLook(int32_t dialog) {
    TFXLDialog& dl = ui.dialog(dialog);
    dl.style = 10;
    dl.border = 0;
    const std::string title = dl.title.str();
    if (dl.elementCount >= 1 && !title.empty() && title != "h" && title.front() != '#') {
      dl.el(1).scale = 1.8f;
      if (dl.el(1).kind == ekLabel && title.find_first_not_of(' ') != std::string::npos) dl.el(1).y = 13;
    }
  }
  int32_t standard(int kind, std::string_view title, bool look) {
    d = ui.addStandardDialog(kind, title);
    if (look) menuLook(d);
    return d;
  }
  int32_t dialog(int x, int y, int w, int h, int ret, std::string_view title, int border, int style,
                 std::string_view background, float scale) {
    d = ui.addDialog(x, y, w, h, ret, title, border, style, background, scale);
    return d;
  }
  void select(int32_t dialog) {
    d = dialog;
    ui.selectDialog(dialog);
  }

  int32_t el(int kind, int x, int y, std::string_view caption, int w = -1, int h = -1, float param = 0.0f,
             float scale = 1.0f) {
    return ui.addElement(kind, x, y, caption, w, h, param, scale);
  }
  int32_t label(int x, int y, std::string_view caption) { return ui.addDefaultElement(ekLabel, x, y, caption); }
  int32_t check(int x, int y, std::string_view caption) { return ui.addDefaultElement(ekCheckBox, x, y, caption); }
  int32_t frame(int x, int y, int w, int h, std::string_view caption) { return el(ekFrame, x, y, caption, w, h); }
  int32_t button(int x, int y, std::string_view caption, int w, int h, float param = 0.0f) {
    return el(ekButton, x, y, caption, w, h, param);
  }
  // A text field: its character class and the most characters it takes.
  int32_t edit(int x, int y, std::string_view text, int w, int charClass, int maxChars) {
    return el(ekEdit, x, y, text, w, charClass, float(maxChars));
  }
  // An icon button whose width follows its caption.
  int32_t iconButton(int x, int y, int w, int h, std::string_view caption) {
    return ui.addPictureEx(ekPicture, x, y, w, h, 8, caption, "", 0, 0, 0, 0, 1.0f);
  }
  int32_t menuButton(int row, std::string_view caption) {
    const TMenuButtonLayout& m = menuButtonLayout;
    return iconButton(m.x, m.rowY(row), m.width, m.height, caption);
  }
  // The foot button of a large dialog, centred.
  int32_t footButton(int y, std::string_view caption) { return iconButton(222, y, 196, 45, caption); }
  int32_t choice(int x, int y, int w, int h, std::string_view style, std::initializer_list<std::string_view> entries,
                 float param = 0.0f) {
    const int32_t e = el(ekChoiceList, x, y, style, w, h, param);
    for (std::string_view s : entries) ui.addstring(e, s, 0);
    return e;
  }
  int32_t group(std::string_view caption, std::initializer_list<int32_t> members) {
    const int32_t g = ui.addDefaultElement(ekOptionGroup, 0, 0, caption);
    for (int32_t m : members) ui.addToGroup(g, m);
    return g;
  }
  void page(int32_t element, int page) { ui.selectPage(d, element, page); }
  void hideNow(int32_t element) { ui.setVisibleNow(d, element, false); }
  TFXLElement& at(int32_t element) { return ui.element(d, element); }
};

std::string glyph(int code) { return std::string(1, char(code)); }

// ---------------------------------------------------------------------------
// Screen-edge panels

void buildIngameBar(TBuild& b) {
  const int32_t bar = b.ui.dialogs.ids.firstPanel;
  ingameBarDlg = bar;
  if (bar <= 0) return;
  b.select(bar);
  const auto pic = [&](int x, int y, int style, std::string_view caption, std::string_view hint, int slot) {
    const int32_t e = b.ui.addPicture(ekPicture, x, y, 39, 39, style, caption);
    b.ui.setHint(bar, e, hint, slot);
    return e;
  };
  const int32_t exit = pic(768, 3, 0, "", b.F("f_label_exitbtn"), 4);
  b.at(exit).pictureStyle = 3;  // the framework's exit icon
  b.hideNow(exit);
  barHelpId = pic(768, 105, 12, "?", b.F("f_label_helpbtn"), 13);
  b.at(barHelpId).scale = 1.5f;
  barLastTrickId = pic(767, 196, 26, "", "Letzten Stich zeigen", 24);
  b.hideNow(barLastTrickId);
  barChatId = pic(768, 120, 18, "", b.F("f_label_chatbtn"), 21);
  b.ui.setVisible(bar, barChatId, false);
  barNameId = pic(768, 159, 19, "", b.F("f_label_namebtn"), 22);
  b.ui.setVisible(bar, barNameId, false);
  barAutoFinishId = pic(761, 232, 22, "", "Automatisch fertigspielen ", 25);
  b.at(barAutoFinishId).width = b.at(barAutoFinishId).height = 45;
  b.hideNow(barAutoFinishId);
  barConcedeId = pic(761, 272, 27, "", "Schenken ", 26);
  b.at(barConcedeId).width = b.at(barConcedeId).height = 45;
  b.hideNow(barConcedeId);
  b.ui.showDialog(bar);
  b.ui.setVisible(bar, barHelpId, false);
}

void buildFpsPanel(TBuild& b) {
  fpsPanelDlg = b.dialog(200, 20, 0, 0, 0, "#fpspanel", 0, 10, "", 1.0f);
  fpsLineId = b.el(ekLabel, 6, 6, "");
}

void buildInfoPanel(TBuild& b) {
  ipanelDlg = b.dialog(0, 0, 0, 600, 0, "#ipanel", 0, 0, "", 2.0f);
  b.texture(turnMarkerTex, "\\data\\bilder\\dran.jpg");
  for (int k = 1; k <= 2; ++k) b.texture(ipanelRoundTex[k], "\\data\\bilder\\r" + std::to_string(k) + ".jpg");
  for (int k = 1; k <= 3; ++k) b.texture(ipanelFTex[k], "\\data\\bilder\\f1" + std::to_string(9 + k) + ".jpg");
  for (int code = kPanelMarkFirst; code <= kPanelMarkLast; ++code)
    if (code != 17)
      b.texture(ipanelMarkTex[code - kPanelMarkFirst], "\\data\\bilder\\f1" + std::to_string(code) + ".jpg");
  b.texture(flyBackTex, "\\data\\flexel\\back.bmp");
  b.texture(tableHighlightTex, "\\data\\bilder\\hl_tische.bmp");
  b.texture(roomHighlightTex, "\\data\\bilder\\hl_raeume.bmp");
  b.texture(cardHighlightTex, "\\data\\bilder\\hl_karten.bmp");
  const char* badges[6] = {nullptr, "doppelkopf", "fuchs", "karlchen", nullptr, "tout"};
  for (int k = 1; k <= 5; ++k)
    if (badges[k]) b.texture(badgeTex[k], std::string("\\data\\bilder\\badge_") + badges[k] + ".jpg");
  for (int k = 1; k <= 4; ++k) b.texture(badgeSuitTex[k], "\\data\\bilder\\badge_suit" + std::to_string(k) + ".jpg");
  b.texture(badgeMarkTex, "\\data\\bilder\\badge_mark.jpg");

  // Value bars: the games address the first eight by number.
  const auto bar = [&](int y, int value) {
    const int32_t e = b.ui.addPictureEx(ekPicture, 56, y, 20, 55, 9, " ", "", value, 40, 0, 0, 1.0f);
    // A picture element takes its height as its picture number, which names
    // no texture of ours: the bar shows nothing until its picture is set.
    b.ui.setPicture(b.d, e, 0);
    return e;
  };
  const int values[8] = {100, 80, 60, 40, 30, 20, 10, 10};
  for (int n = 1; n <= 8; ++n) bar(470 - 60 * (n - 1), values[n - 1]);
  // The two marks a game shows beside its status (Schwimmen's knock, Mau-Mau's
  // direction) wait hidden until one does: shown from the start, their round
  // pictures stood as a stray "2" at the lower left of every other table.
  for (int k = 1; k <= 2; ++k) {
    ipanelRoundPicIds[k] = bar(536, 100);
    b.ui.setPicture(b.d, ipanelRoundPicIds[k], ipanelRoundTex[k]);
    b.hideNow(ipanelRoundPicIds[k]);
  }
  // The game-type tile stands in the top left corner: at the foot of the
  // column it lay on the leftmost hand cards of a 4:3 or 5:4 window, and the
  // space between the left opponent's cards and the hand is less than its
  // height. No game shows it together with the upper value bars.
  const int tileY = 10;
  for (int k = 1; k <= 5; ++k) ipanelIconIds[k] = bar(tileY, 100);
  for (int k = 1; k <= 3; ++k) {
    ipanelFPicIds[k] = bar(tileY, 100);
    b.ui.setPicture(b.d, ipanelFPicIds[k], ipanelFTex[k]);
  }
  for (int s = 1; s <= 11; ++s) {
    seatLabelIds[s] = b.el(ekText, 20, 20, "");
    seatSubLabelIds[s] = b.el(ekText, 20, 20, "");
    turnMarkerIds[s] = b.el(ekLabel, 20, 20, "");
    for (int32_t e : {seatLabelIds[s], seatSubLabelIds[s], turnMarkerIds[s]}) b.hideNow(e);
  }
  for (int k = 0; k <= 54; ++k) cardButtonIds[k] = b.button(20 + 20 * k, 20, "_", 10, 10);
  extraCardButtonId = b.button(3, 20, "_", 10, 10);
  for (int k = 1; k <= 6; ++k) {
    seatPanelButtonIds[k] = b.button(20 + 20 * k, 50, "_", 10, 10);
    b.hideNow(seatPanelButtonIds[k]);
  }
  // Wide enough that the line of hyphens never breaks into two.
  ipanelDividerId = b.el(ekLabel, -2, 250, std::string(61, '-'), 90);
  b.at(ipanelDividerId).picture = 124;
  // The running score (Jass, the only game with a panel line) stands at the
  // lower left, on a plate of its own: in the corner it lay dark on the dark
  // wood, on the game-type tile and under the hint box. Above the hand's
  // left end and the answer row, below the left seat's cards.
  ipanelTextLineId = b.label(24, 420, "");
  b.at(ipanelTextLineId).picture = kPlatedLabelPicture;
  ipanelMarkId = b.el(ekLabel, 5, 550, glyph(19), 10, 10);
  // No game fills or places the divider and the mark: shown from the start
  // they would stand as a stray line and a "?" at the table's left edge in
  // every game. They wait hidden for whoever shows them.
  b.hideNow(ipanelDividerId);
  b.hideNow(ipanelMarkId);
}

void buildHelpPanel(TBuild& b) {
  helpPanelDlg = b.dialog(105, 20, 590, 120, 0, "#helppanel", 0, 0, "", 2.0f);
  b.menuLook(helpPanelDlg);
  // The text keeps clear of the panel's rim: from its corner the first
  // letter stood on the rim ("Klicken", "Im ersten Stich" clipped). The face
  // reaches a little above the panel, so the text stands a little higher
  // than its left inset to sit in the face's middle.
  helpPanelTextId = b.el(ekLabel, 24, 8, "text", kHintLabelWidth, 100);
  helpPanelCloseId = b.ui.addPicture(ekPicture, 547, -3, 39, 39, 1, "");
  // The framework's window buttons get their hints here.
  if (const int32_t w = b.ui.dialogs.ids.windowPanel; w > 0 && b.ui.dialog(w).elementCount >= 4) {
    b.ui.setHint(w, 2, b.F("f_label_mininimizebtn"), 1);
    b.ui.setHint(w, 4, b.F("f_label_sizebtn"), 2);
    b.ui.setHint(w, 3, b.F("f_label_movebtn"), 3);
  }
}

// ---------------------------------------------------------------------------
// Game start menu, help dialog, Tolb sort menu

void buildGameStartMenu(TBuild& b) {
  gameStartMenuDlg = b.standard(3, cp("Game Menü"), false);
  b.at(1).y = 9;
  menuButtonLayout = {52, 60, 50, 196, 45};  // centred in the 300-wide menu panel
  // Created in this order although the back button stands lowest.
  startMenuBackId = b.menuButton(6, cp("Zurück"));
  startMenuNewGameId = b.menuButton(0, "Neues Spiel");
  startMenuLoadId = b.menuButton(1, "Spiel laden");
  startMenuOptionsId = b.menuButton(2, "Optionen");
  startMenuExtrasId = b.menuButton(3, "Extras");
  startMenuTitleId = b.el(ekLabel, 0, -34, "", 200, 32, 0.0f, 1.9f);
  startMenuSubtitleId = b.el(ekLabel, 0, 37, "", 200, 32, 0.0f, 1.14f);
  // Poker's headings stand centred over the menu: from the panel's left
  // edge they ran past it and onto the first button.
  b.at(startMenuTitleId).TopIndex = 1;
  b.at(startMenuSubtitleId).TopIndex = 1;
}

void buildHelpDialog(TBuild& b) {
  helpDlg = b.standard(1, "Hilfe", true);
  TFXLDialog& dl = b.ui.dialog(helpDlg);
  dl.x = 25;
  dl.y = 0;
  dl.width = 747;
  dl.height = 555;
  dl.baseX = 25;
  dl.baseWidth = 747;
  // The large title, the two headings and the tab frames (whose surfaces
  // reach 20 above them) each get a band of their own: stacked as closely as
  // the window was first drawn, the title lay across both frames' top edges
  // between the headings. The chapter text gives up the height they take.
  constexpr int kTitleY = 12, kHeadingY = 45, dy = 50;
  b.at(1).y = kTitleY;
  b.iconButton(305, 497, 140, 40, cp("Zurück"));
  for (auto [x, text] : {std::pair{199, "Hilfethemen"}, std::pair{529, "Suchen"}}) {
    const int32_t e = b.label(x, kHeadingY, text);
    b.at(e).scale = 1.4f;
    b.at(e).pictureStyle = 31;
  }
  helpContentsListId = b.el(ekList, 75, 58 + dy, "Contentliste", 280, 129);
  helpSearchEditId = b.edit(425, 98 + dy, "..", 210, 0, 28);
  helpSearchButtonId = b.button(425, 143 + dy, "Suche starten", 165, 35);
  helpNewSearchId = b.button(550, 55 + dy, "Neue Suche", 120, 35);
  const int32_t searchLabel = b.label(412, 63 + dy, "Suchbegriff:");
  const int32_t resultLabel = b.label(412, 58 + dy, "Ergebnisse:");
  helpResultListId = b.el(ekList, 425, 93 + dy, "Searchliste", 220, 94);
  helpTabFrameIds[0] = b.el(ekTabFrame, 60, 52 + dy, "Inhalt/Suche", 330, 140, 275.0f);
  helpTabFrameIds[1] = b.el(ekTabFrame, 410, 52 + dy, "Inhalt/Suche", 280, 140, 375.0f);
  helpTextListId = b.el(ekScrollList, 62, 240 + dy, "highlight", 623, 250 - dy);
  helpFullTextListId = b.el(ekScrollList, 62, 50, "highlight", 623, 430);
  for (int32_t e : {helpSearchEditId, helpSearchButtonId, searchLabel}) b.page(e, 1);
  for (int32_t e : {helpNewSearchId, resultLabel, helpResultListId}) b.page(e, 2);
  for (int32_t e : {helpResultListId, helpSearchEditId, helpSearchButtonId, helpNewSearchId, searchLabel, resultLabel})
    b.ui.addToGroup(helpTabFrameIds[1], e);
  b.page(helpTabFrameIds[0], 1);
  b.page(helpTabFrameIds[1], 1);
}

void buildTolbSortMenu(TBuild& b) {
  tolbSortMenuDlg = b.dialog(4, 0, 0, 0, 0, cp("#farbsortiermenü_tolb"), 1, 0, "", 1.0f);
  const struct {
    const char* caption;
    const char* hintKey;
    int slot;
  } rows[6] = {{"1", "f_label_sortclubsbtn", 7},    {"2", "f_label_sortspadesbtn", 8},
               {"3", "f_label_sortheartsbtn", 9},   {"4", "f_label_sortdiamondsbtn", 10},
               {"G", "f_label_sortgrandbtn", 11},   {"N", "f_label_sortnullbtn", 12}};
  int32_t ids[6];
  for (int i = 0; i < 6; ++i) {
    ids[i] = b.ui.addPicture(ekPicture, 769, 333 + 38 * i, 39, 39, 12, rows[i].caption);
    b.at(ids[i]).width = b.at(ids[i]).height = 36;
    b.ui.setHint(tolbSortMenuDlg, ids[i], b.F(rows[i].hintKey), rows[i].slot);
  }
  for (int k = 1; k <= 4; ++k) tolbSortButtonIds[k] = ids[k - 1];
  tolbSortGrandId = ids[4];
  tolbSortNullId = ids[5];
  b.ui.hideDialog(tolbSortMenuDlg);
}

// ---------------------------------------------------------------------------
// Tolb options and its sub-dialogs

void buildTolbKontra(TBuild& b) {
  tolbKontraDlg = b.standard(1, "Kontra", true);
  b.footButton(440, cp("Zurück"));
  b.frame(88, 90, 470, 150, "Kontra");
  const int32_t k1 = b.check(160, 130, "Mit Kontra");
  const int32_t k2 = b.check(160, 165, "Mit Kontra und Re");
  const int32_t k3 = b.check(160, 200, "Mit Kontra, Re, Sup, Hirsch");
  b.group("Kontra", {k1, k2, k3});
  b.frame(88, 255, 470, 150, "Kontra/Re Ansage");
  const int32_t a1 = b.check(160, 295, "Nach der Spielansage");
  const int32_t a2 = b.check(160, 330, "Nach dem ersten Stich");
  b.group("Kontraansage", {a1, a2});
}

void buildTolbBockRamsch(TBuild& b) {
  tolbBockRamschDlg = b.standard(1, "Bock und Ramsch", true);
  b.footButton(462, cp("Zurück"));
  b.frame(33, 50, 575, 228, "Bock/Ramschspiele");
  const std::string triggers[8] = {"Bei eingepasstem Spiel", "Kontra verloren", "Wenn Grand Hand gewonnen",
                                   "Wenn Grand Hand verloren", "Nach 60:60", cp("Bei Spiel über 100"),
                                   "Spieler ist Schneider", "Bei Spielabschluss"};
  int32_t t[8];
  for (int i = 0; i < 8; ++i) t[i] = b.check(i < 4 ? 55 : 335, 78 + 27 * (i % 4), triggers[i]);
  const int32_t bockWenn = b.ui.addDefaultElement(ekOptionGroup, 0, 0, "BockWenn");
  // Members only: the triggers stay independent of each other.
  for (int i : {0, 2, 3, 4, 5, 6, 7}) b.ui.addMember(bockWenn, t[i]);
  b.label(55, 192, "Bockrunden");
  b.label(335, 192, "Ramschrunden");  // clear of the Bock list's right arrow
  const std::initializer_list<std::string_view> rounds = {"Keine", "Ein Spiel", "Eine Runde", "Zwei Runden",
                                                          "Drei Runden"};
  bockRoundsListId = b.choice(170, 196, 120, 22, "HorList2", rounds);
  ramschRoundsListId = b.choice(455, 196, 120, 22, "HorList2", rounds);
  jackPushId = b.check(335, 342, "Buben schieben erlaubt");
  virginAnnounceId = b.check(335, 368, "Jungfrau ansagen erlaubt");
  grandHandAllowedId = b.check(335, 394, "Grand Hand erlaubt");
  durchmarschId = b.check(335, 420, "Durchmarsch erlaubt");
  b.frame(33, 290, 285, 119, "Tolb");
  widowMostPointsId = b.check(48, 342, "Spieler mit meisten Augen");
  widowLastTrickId = b.check(48, 372, "Gewinner des letzten Stichs");
  b.group("Tolbgehtan", {widowMostPointsId, widowLastTrickId});
  b.frame(323, 290, 285, 160, "Ramsch");
  // Rows start under the frame's caption band.
  ramschNoBidId = b.check(335, 316, "Ramsch, wenn keiner reizt");
  // Belongs with the Ramsch rounds it restricts.
  ramschOnlyId = b.check(335, 236, "Nur Ramschrunden spielen");
  b.label(48, 312, "Beim Ramsch geht der Tolb an");
  // The rows stand clear of the title on the panel's face, "Zurück" below them.
  for (int32_t e = 3; e <= b.ui.dialog(tolbBockRamschDlg).elementCount; ++e) b.at(e).y = int16_t(b.at(e).y + 10);
  b.at(2).y = int16_t(b.at(2).y + 6);
}

void buildTolbMoney(TBuild& b) {
  tolbMoneyDlg = b.standard(1, "Um Geld spielen", true);
  b.footButton(440, cp("Zurück"));
  b.frame(78, 100, 470, 200, "Geldbetrag pro Punkt");
  const int32_t r1 = b.check(240, 150, "1/10 Cent");
  const int32_t r2 = b.check(240, 185, "1/4 Cent");
  const int32_t r3 = b.check(240, 220, "1/2 Cent");
  const int32_t r4 = b.check(240, 255, "1 Cent");
  b.group("Geldbetrag", {r1, r2, r3, r4});
}

void buildTolbOptions(TBuild& b) {
  const int32_t d = b.standard(1, gameDisplayNames[gkTolb], true);
  optionsDlgIds[gkTolb] = d;
  b.iconButton(365, 460, 120, 40, "Starten");                               // 2
  const int32_t ruleLabel = b.label(4, 35, "REGELWERK");                    // 3
  const int32_t ruleStd = b.check(30, 75, "Internationale Tolbordnung");    // 4
  const int32_t ruleOwn = b.check(30, 105, "Eigene");                       // 5
  b.group("Regelwerk", {ruleStd, ruleOwn});                                 // 6
  b.frame(75, 257, 490, 172, "Spieldauer");                                 // 7
  const int32_t l3 = b.check(225, 287, "1 Runde (3 Spiele)");               // 8
  const int32_t l36 = b.check(225, 320, "12 Runden (36 Spiele)");           // 9
  const int32_t l72 = b.check(225, 351, "24 Runden (72 Spiele)");           // 10
  const int32_t lOwn = b.el(ekCheckBox, 225, 388, "Eigene:", 125, 30);      // 11
  b.group("Runden", {l3, l36, l72, lOwn});                                  // 12
  const int32_t dealerSub = b.ui.addDefaultElement(ekOptionGroup, 0, 0, "xGeber 1. Spiel");  // 13
  const int32_t g1 = b.check(80, 268, "1. Spieler (Mensch)");               // 14
  const int32_t g2 = b.check(80, 296, "2. Spieler (Computer)");             // 15
  const int32_t g3 = b.check(80, 324, "3. Spieler (Computer)");             // 16
  const int32_t g4 = b.check(80, 352, cp("Zufällig"));                      // 17
  const int32_t dealer = b.ui.addDefaultElement(ekOptionGroup, 280, 300, "xGeber");  // 18
  for (int32_t m : {g1, g2, g3, g4, dealerSub}) b.ui.addToGroup(dealer, m);
  b.edit(333, 388, "10", 45, 1, 3);                                         // 19
  b.label(390, 386, "Spiele");  // on the line of "Eigene:"                 // 20
  const int32_t rum = b.check(60, 126, "Mit Rum");                          // 21
  const int32_t spitze = b.check(60, 160, "Mit Spitze");                    // 22
  const int32_t grand = b.check(60, 194, cp("Grand zählt nur 20"));         // 23
  const int32_t kontra = b.check(280, 126, "Kontra/Re");                    // 24
  const int32_t bock = b.check(280, 160, "Bock/Ramsch");                    // 25
  b.check(280, 194, "Um Geld");                                             // 26
  tolbKontraOptId = b.button(440, 126, "Optionen", 100, 29);                // 27
  tolbBockOptId = b.button(440, 160, "Optionen", 100, 29);                  // 28
  tolbMoneyOptId = b.button(440, 194, "Optionen", 100, 29);                 // 29
  const int32_t listSub = b.ui.addDefaultElement(ekOptionGroup, 48, 0, "xSpielliste");  // 30
  const int32_t s1 = b.check(395, 268, "Standardwertung");                  // 31
  const int32_t s2 = b.check(395, 296, "Turnierwertung");                   // 32
  const int32_t s3 = b.check(395, 324, "Nur Minuspunkte");                  // 33
  const int32_t s4 = b.check(395, 352, "Nur Pluspunkte");                   // 34
  const int32_t scoring = b.group("Wertung", {s1, s2, s3, s4});             // 35
  b.ui.addToGroup(scoring, listSub);
  const int32_t other = b.label(308, 40, "#SONSTIGES");                     // 36
  for (int32_t m : {rum, spitze, grand, kontra, bock}) b.ui.addMember(other, m);
  b.el(ekCheckBox, 60, 400, "Internationale Tolbordnung (ITbO)", 140, 30);  // 37
  b.check(-600, 400, "Schenken erlauben");                                  // 38
  stdRulesButtonIds[gkTolb] = b.iconButton(420, 392, 140, 40, cp("Zurücksetzen"));  // 39
  resetButtonIds[gkTolb] = b.iconButton(420, 392, 140, 40, cp("Zurücksetzen"));     // 40
  for (int32_t m : {lOwn, other, scoring}) b.ui.addMember(ruleOwn, m);
  for (int32_t e : {ruleLabel, ruleStd, ruleOwn}) b.hideNow(e);

  const int32_t tab = maketabcon(b.ui, d, b.hooks);
  b.select(d);
  // The hidden rule-book choice stays hidden on every page: its group would
  // show it with the general page.
  b.page(6, -1);
  // "Schenken erlauben" keeps its state but is not offered: it lies left of
  // the panel and stays off every page rather than drawing outside it.
  b.page(38, -1);
  // The dealer and scoring frames of the rules page.
  for (auto [x, w, caption] : {std::tuple{60, 300, "Geber (1. Spiel)"}, std::tuple{380, 200, "Spielliste"}}) {
    const int32_t f = b.frame(x, 230, w, 150, caption);
    b.at(f).scale = 1.2f;
    b.page(f, 2);
    b.ui.addToGroup(tab, f);
  }

  // The opponents' block of the third page.
  const int32_t left = b.frame(55, 110, 255, 265, "Linker Spieler");
  b.at(left).scale = 1.1f;
  const int32_t right = b.frame(323, 110, 255, 265, "Rechter Spieler");
  b.at(right).scale = 1.1f;
  tolbPlayerBlockFirstId = left;
  for (int k = 0; k < 2; ++k) {
    const int x0 = 55 + 268 * k;
    b.label(x0 + 13, 147, "Name:");
    tolbNameEditIds[k] = b.edit(x0 + 80, 150, "Name", 145, 0, 20);
    tolbRandomNameIds[k] = b.check(x0 + 80, 182, cp("Zufällig"));
    b.ui.addToGroup(left, tolbRandomNameIds[k]);
    // Each opponent's box stands alone: the frame would make the two a
    // pair of options, so that one could never be named while the other is random.
    b.at(tolbRandomNameIds[k]).picture = -1;
    tolbGlyphListIds[k] = b.choice(x0 + 170, 184, 56, 20, "HorList3", {glyph(7), glyph(6)});
    b.label(x0 + 13, 217, "Risikobereitschaft:");
    tolbRiskListIds[k] = b.choice(x0 + 13, 241, 180, 22, "HorList2",
                                  {cp("Zufällige Auswahl"), "Sehr vorsichtig", "Vorsichtig", "Normal",
                                   "Risikobereit", "Sehr risikobereit"});
    b.label(x0 + 13, 276, cp("Spielstärke:"));
    tolbSkillListIds[k] = b.choice(x0 + 13, 300, 180, 22, "HorList2", {cp("Anfänger"), "Normal", "Profi", "Experte"});
  }
  tolbPlayerBlockLastId = b.ui.dialog(d).elementCount;
  for (int32_t e = tolbPlayerBlockFirstId; e <= tolbPlayerBlockLastId; ++e) {
    const TFXLElement& x = b.at(e);
    if (x.kind == ekCheckBox) {
      b.page(e, 3);
    } else if (x.owner == 0 && (x.kind == ekLabel || x.kind == ekEdit || x.kind == ekChoiceList || x.kind == ekFrame)) {
      b.page(e, 3);
      b.ui.addToGroup(tab, e);
    }
  }
}

// ---------------------------------------------------------------------------
// Display options

void buildDisplayOptions(TBuild& b) {
  displayOptionsDlg = b.standard(1, "Anzeige", true);
  const int32_t d = displayOptionsDlg;
  const auto numbered = [](const char* word) {
    std::vector<std::string> v;
    for (int i = 1; i <= 10; ++i) v.push_back(std::string(word) + " " + std::to_string(i));
    return v;
  };
  const auto list = [&](int x, int y, int w, const std::vector<std::string>& entries) {
    const int32_t e = b.el(ekChoiceList, x, y, "HorList2", w, 20);
    for (const std::string& s : entries) b.ui.addstring(e, s, 0);
    return e;
  };
  // The value lists inside the "Karten" and "Spezial" frames: one column,
  // narrow enough that each list's right arrow stays clear of the frame's
  // right rim (wider, the arrows touched or passed it).
  constexpr int kFramedList = 148;
  b.footButton(455, cp("Zurück"));                                   // 2
  b.label(20, 100, "");                                               // 3
  b.label(20, 100, "");                                               // 4
  tableListId = list(385, 273, 180, numbered("Tisch"));               // 5
  b.frame(30, 254, 345, 184, "Spezial");                              // 9
  b.label(20, 100, "");                                               // 10
  cardBackListId = list(385, 140, 180, numbered(cp("Rückseite").c_str()));  // 11
  b.label(45, 219, "Kartenbild");                                     // 15
  cardPictureListId = list(175, 222, kFramedList, {cp("Französisch"), "Deutsch", "Turnier", cp("Sächsisch"),
                                           cp("Preußisch")});         // 16
  operatingAidCheckId = b.check(45, 183, "Bedienhilfe");              // 20
  operatingAidListId = list(175, 186, kFramedList, {"Nicht deaktivieren", "Deaktivieren"});  // 21
  for (int32_t e : {operatingAidListId, operatingAidListId + 2, operatingAidListId + 3}) b.at(e).scale = 0.84f;
  b.label(45, 308, cp("Kartengröße"));                                // 25
  cardSizeListId = list(175, 311, kFramedList, {"Mini", "Klein", cp("Groß")});  // 26
  b.label(45, 338, "Perspektive");                                    // 30
  viewListId = list(175, 341, kFramedList, {"Von oben", "Seitlich"});         // 31
  b.frame(30, 50, 345, 199, "Karten");                                // 35
  b.label(45, 75, "Geschwindigkeit");                                 // 36
  // As large as the lists under it: no picture stands above it.
  cardSpeedListId = list(175, 78, kFramedList, {"Sehr langsam", "Langsam", "Normal", "Schnell", "Sehr schnell",
                                                "Blitzschnell"});     // 37
  b.label(45, 111, "Anzeigedauer");                                   // 41
  displayTimeListId = list(175, 114, kFramedList, {"Minimal", "Sehr kurz", "Kurz", "Normal", "Lange", "Sehr lange"});  // 42
  b.label(0, 0, "");                                                  // 46
  b.label(45, 147, "Austeilen");                                      // 47
  dealModeListId = list(175, 150, kFramedList, {"Alle auf einmal", "Einzeln"});  // 48
  b.label(45, 368, "Richtung");                                       // 52
  directionListId = list(175, 371, kFramedList, {"Uhrzeigersinn", "Gegen Uhrzeigersinn"});  // 53
  b.label(0, 0, "");                                                  // 57
  b.label(45, 398, "Sprache");                                        // 58
  speechListId = list(175, 401, kFramedList, {"Ausgeschaltet", "Nur Kommentare", "Eingeschaltet"});  // 59
  // The first row of the "Spezial" frame, under its caption.
  autoHintsCheckId = b.check(45, 280, "Hilfshinweise automatisch zeigen");  // 63
  roomListId = list(385, 405, 180, numbered("Raum"));                 // 64
  // Each shows its choice as a picture above it: the picture's height (in
  // the knob size) and its share of the list's width.
  const auto preview = [&](int32_t list, int32_t texture, int height, float share) {
    b.ui.setPicture(d, list, texture);
    b.at(list).knobSize = height;
    b.at(list).imageParam = share;
  };
  preview(tableListId, tableHighlightTex, 90, 0.62f);
  preview(cardBackListId, cardHighlightTex, 80, 0.36f);
  preview(roomListId, roomHighlightTex, 90, 0.62f);
  // The rows stand clear of the title on the panel's face, "Zurück" below them.
  for (int32_t e = 3; e <= b.ui.dialog(d).elementCount; ++e) b.at(e).y = int16_t(b.at(e).y + 14);
  b.at(2).y = int16_t(b.at(2).y + 8);
}

// ---------------------------------------------------------------------------
// Menus, main menu and in-game panels

void buildOptionsMenu(TBuild& b) {
  optionsMenuDlg = b.standard(3, "Optionen", false);
  b.menuButton(6, cp("Zurück"));
  optionsMenuGraphicsId = b.menuButton(1, "Grafik");
  optionsMenuSoundId = b.menuButton(2, "Sound");
  optionsMenuDisplayId = b.menuButton(0, "Anzeige");
}

void buildGameMenu(TBuild& b) {
  gameMenuDlg = b.standard(3, cp("Spielmenü"), false);
  b.menuButton(6, b.F("f_Zurück2"));
  gameMenuEndId = b.menuButton(0, b.F("f_spielbeenden"));
  gameMenuSaveId = b.menuButton(1, "Speichern");
  gameMenuSettingsId = b.menuButton(2, "Einstellungen");
  gameMenuHelpId = b.menuButton(4, "Hilfe");
  gameMenuScoreListId = b.menuButton(3, "Spielliste");
  gameMenuTitleId = b.el(ekLabel, 0, -34, "", 200, 32, 0.0f, 1.9f);
  gameMenuSubtitleId = b.el(ekLabel, 0, 41, "", 200, 32, 0.0f, 1.235f);
  // Poker's heading stands centred under the title, as on its start menu:
  // over the title it stood left of the middle across the panel's top rim.
  TFXLElement& heading = b.at(gameMenuTitleId);
  heading.TopIndex = 1;
  heading.y = b.at(gameMenuSubtitleId).y;
  heading.scale = b.at(gameMenuSubtitleId).scale;
}

// The grid cell (column, row) of a game in the active layout; false when the
// layout gives it none.
bool gridCell(int game, int& column, int& row) {
  static constexpr uint8_t tenColumn1[5] = {gkHearts, gkCanasta, gkRomme, gkGinRummy, gkOldMaid};
  static constexpr uint8_t tenColumn2[5] = {gkWar, gkGoFish, gkTolb, gkMauMau, gkBlackjack};
  static constexpr uint8_t sixColumn1[3] = {gkHearts, gkMauMau, gkWar};
  static constexpr uint8_t sixColumn2[3] = {gkGoFish, gkOldMaid, gkBlackjack};
  // All eighteen by family, read down the columns: the trick games, Hearts
  // and the rummies, the casino games, then the quick games.
  static constexpr uint8_t allColumns[3][6] = {
      {gkTolb, gkDoppelkopf, gkSchafkopf, gkJass, gkSchnapsen, gkSechsundsechzig},
      {gkHearts, gkRomme, gkGinRummy, gkCanasta, gkPoker, gkBlackjack},
      {gkSiebzehnUndVier, gkMauMau, gkSchwimmen, gkWar, gkGoFish, gkOldMaid}};
  if (gameLayoutAll) {
    for (int c = 0; c < 3; ++c)
      for (int r = 0; r < 6; ++r)
        if (allColumns[c][r] == game) return column = c + 1, row = r, true;
  } else if (gameLayoutA || gameLayoutC) {
    const int shift = gameLayoutC && !gameLayoutA ? 0 : 1;
    for (int r = 0; r < 5; ++r) {
      if (tenColumn1[r] == game) return column = 1, row = r + shift, true;
      if (tenColumn2[r] == game) return column = 2, row = r + shift, true;
    }
  } else if (gameLayoutB) {
    for (int r = 0; r < 3; ++r) {
      if (sixColumn1[r] == game) return column = 1, row = r + 1, true;
      if (sixColumn2[r] == game) return column = 2, row = r + 1, true;
    }
  }
  return false;
}

// A game's name longer than its grid button is drawn smaller, so it stays
// whole inside the button (the button keeps its cell), `ends` units clear of
// the button's ends together. The button centres its caption 6.23 units a
// measured unit either side, at most.
void fitGridCaption(TBuild& b, int32_t e, float ends) {
  TFXLElement& el = b.ui.element(b.d, e);
  const float text = b.ui.dialogs.model.measure(b.ui.readCaption(b.d, e)) * 12.46f;
  const float room = float(el.width) - ends;
  if (text * el.scale > room) el.scale = room / text;
}

void buildMainMenu(TBuild& b) {
  mainMenuDlg = b.standard(3, b.hooks.applicationTitle, false);
  TFXLDialog& dl = b.ui.dialog(mainMenuDlg);
  dl.y = int16_t(dl.y - 20);
  dl.height = int16_t(dl.height + 40);
  // Three columns need a wider menu than the two of the smaller grids, and
  // buttons wide enough for the longest name ("Texas Hold'em Poker") at the
  // size the others have.
  dl.width = gameLayoutAll ? 720 : 500;
  dl.x = int16_t((810 - dl.width) / 2);
  dl.baseX = dl.x;
  dl.baseWidth = dl.width;
  const bool six = gameLayoutB && !gameLayoutA && !gameLayoutC && !gameLayoutAll;
  constexpr int kAllColumnsX = 50;
  const int gridWidth = gameLayoutAll ? 200 : 140;
  float least = 100;
  for (int k = 0; k < 19; ++k) {
    int c = 0, r = 0;
    mainMenuGameButtons[k] = 0;
    if (!gridCell(k, c, r)) continue;
    const int y = (six ? 145 : 85) + 50 * r;
    // Three columns of all eighteen 210 apart, the middle one above "Ende".
    const int x = gameLayoutAll ? kAllColumnsX + 210 * (c - 1) : 98 + 200 * (c - 1);
    mainMenuGameButtons[k] = b.iconButton(x, y, gridWidth, 38, gameDisplayNames[k]);
    // Fitted to the button's ends alone, the longest names touched them.
    fitGridCaption(b, mainMenuGameButtons[k], gameLayoutAll ? 46.0f : 30.0f);
    least = std::min(least, b.at(mainMenuGameButtons[k]).scale);
  }
  mainMenuNoteId = b.label(0, 0, "");
  mainMenuEndId = b.iconButton(gameLayoutAll ? kAllColumnsX + 210 : 198, 45 + 50 * 7, gridWidth, 38, "Ende");
  // All eighteen names, and "Ende" under them, at one size: the few shrunk
  // to fit their buttons ("Sechsundsechzig", "Schwarzer Peter") read smaller
  // than the rest.
  if (gameLayoutAll) {
    for (int k = 0; k < 19; ++k)
      if (mainMenuGameButtons[k]) b.at(mainMenuGameButtons[k]).scale = least;
    b.at(mainMenuEndId).scale = least;
  }
  mainMenuPictureId = six ? b.ui.addPicture(ekPicture, 167, -3, 159, 156, 9, " ")
                          : b.ui.addPicture(ekPicture, 180, -3, 133, 130, 9, " ");
  b.ui.setPicture(mainMenuDlg, mainMenuPictureId, b.hooks.titleTexture);
  b.hideNow(mainMenuPictureId);

  if (voicegame == 18) {
    if (b.hooks.setWindowTitle) b.hooks.setWindowTitle(b.hooks.applicationTitle);
    b.ui.openDialog(mainMenuDlg);
    return;
  }
  // The single-game configuration starts with the game's own menu.
  selectGame(b.ui, voicegame, 0, b.hooks);
  b.ui.setCaption(gameStartMenuDlg, startMenuBackId, b.F("f_menu_quitgame"));
  std::string title = gameDisplayNames[voicegame].substr(0, 50);
  b.ui.dialog(mainMenuDlg).title.set(title);
  b.ui.setCaption(mainMenuDlg, 1, title);
  if (b.hooks.setWindowTitle) b.hooks.setWindowTitle(title);
  b.select(mainMenuDlg);
}

void buildSuitPanel(TBuild& b) {
  suitPanelDlg = b.dialog(310, 560, 0, 0, 1, "#farbpanel", 0, 10, "", 2.0f);
  const char* suits[4] = {"Kreuz", "Pik", "Herz", "Karo"};
  for (int i = 0; i < 4; ++i) suitButtonIds[i] = b.button(70 * i, 0, suits[i], 55, 35);
}

void buildIngameDialog(TBuild& b) {
  ingameDlg = b.dialog(290, 560, 0, 0, 1, "#ingamedialog", 0, 10, "menu2.jpg", 2.0f);
  const auto answer = [&](int x, std::string_view caption, int w) { return b.button(x, 0, caption, w, 40, 0.02f); };
  answerContinueId = answer(65, "!Weiter", 160);
  answerYesId = answer(20, "Ja", 120);
  answerNoId = answer(160, "Nein", 120);
  const int three[3] = {-50, 80, 210};
  for (int i = 0; i < 3; ++i) answerThreeIds[i] = answer(three[i], std::to_string(i + 1), 120);
  const char* suits[4] = {"Kreuz", "Pik", "Herz", "Karo"};
  for (int i = 0; i < 4; ++i) answerSuitIds[i] = answer(80 * i, suits[i], 75);
  answerQueryId = answer(-250, "?", 85);
  const char* types[7] = {"Kein Spiel", "Kreuz", "Pik", "Herz", "Karo", "Grand", "Null"};
  for (int i = 0; i < 7; ++i) answerGameTypeIds[i] = answer(-160 + 90 * i, types[i], 87);
  for (int i = 0; i < 5; ++i) answerFiveIds[i] = answer(-110 + 110 * i, std::to_string(i + 1), 105);
  for (int i = 0; i < 6; ++i) answerSixIds[i] = answer(-180 + 110 * i, std::to_string(i + 1), 105);
  for (int i = 0; i < 2; ++i) {
    answerIconIds[i] = b.ui.addPicture(ekPicture, 100, 10 + 18 * i, 18, 18, 28 + i, "");
    b.at(answerIconIds[i]).width = b.at(answerIconIds[i]).height = 18;
    b.at(answerIconIds[i]).imageParam = 0.008f;
  }
  bidDownId = answer(-227, "-", 40);
  b.at(bidDownId).scale = 1.4f;
  b.ui.setHint(ingameDlg, bidDownId, "Reizwert verringern", 28);
  bidUpId = answer(-181, "+", 40);
  b.at(bidUpId).scale = 1.4f;
  b.ui.setHint(ingameDlg, bidUpId, cp("Reizwert erhöhen"), 27);
  answerTextId = b.label(-10, -35, "text");
  b.at(answerTextId).picture = kPlatedLabelPicture;
}

void buildTextAndButtonPanels(TBuild& b) {
  textPanelDlg = b.dialog(200, 25, 400, 32, 0, "#textpanel", 0, 50, "", 2.0f);
  textPanelLineId = b.el(ekLabel, 190, -3, "!Information", 150, 35);
  buttonPanelDlg = b.dialog(370, 560, 0, 0, 1, "#buttonpanel", 0, 10, "", 2.0f);
  buttonPanelContinueId = b.button(0, 0, "!Weiter", 150, 35);
}

void buildDebugPanel(TBuild& b) {
  debugPanelDlg = b.dialog(10, 10, 500, 200, 0, "#infopanel", 0, 10, "", 2.0f);
  const char* lines[5] = {"", "Selcard: 0", "Getcard: 0", "aStatus: 0", "Info: 0"};
  for (int i = 0; i < 5; ++i) debugLineIds[i] = b.label(6, 6 + 20 * i, lines[i]);
  const struct {
    int x, y, w;
    const char* caption;
  } buttons[14] = {{240, 5, 140, "Grafikoptionen"}, {240, 35, 140, "ResetHighscore"}, {390, 5, 100, "Konsistenz"},
                   {390, 35, 100, "Cheat"},          {240, 65, 140, "X"},              {390, 65, 100, "Save"},
                   {240, 92, 30, "+"},               {280, 92, 30, "-"},               {340, 92, 30, "+"},
                   {380, 92, 30, "-"},               {240, 120, 100, "TimerStart"},    {350, 120, 100, "TimerStop"},
                   {240, 150, 100, "Testfall1"},     {350, 150, 100, "Testfall2"}};
  for (const auto& k : buttons) b.button(k.x, k.y, k.caption, k.w, 24, 0.02f);
  debugOutputId = b.el(ekLabel, 6, 286, "SBSTRING", 20);
}

// The opponent model's learning switches (developer mode).
void buildClusterPanel(TBuild& b) {
  clusterPanelDlg = b.dialog(5, 500, 155, 100, 0, "#clusterpanel", 0, 10, "", 2.0f);
  clusterStateLabel = b.label(0, 4, "-");
  clusterInLabel = b.label(0, 24, ".in:");
  clusterBrainLabel = b.label(50, 24, ".brain:");
  clusterOnBtn = b.button(10, 52, "!on", 35, 22, 0.02f);
  clusterOffBtn = b.button(45, 52, "!off", 35, 22, 0.02f);
  clusterResetBtn = b.button(100, 52, "!reset", 47, 22, 0.02f);
  clusterPonBtn = b.button(10, 80, "!pon", 35, 22, 0.02f);
  clusterPoffBtn = b.button(45, 80, "!poff", 35, 22, 0.02f);
  clusterSaveBtn = b.button(100, 80, "!save", 47, 22, 0.02f);
}

void buildSaveLoad(TBuild& b) {
  saveDlg = b.standard(3, "Speichern", false);
  b.menuButton(6, cp("Zurück"));
  saveFileListId = b.el(ekList, 30, 50, "Dateiname", 214, 147);
  b.el(ekLabel, 30, 203, "Name", 180);  // in line with the list above
  // Clear of the label on the wide screen too; ends with the list.
  saveNameEditId = b.edit(94, 208, "Spiel", 150, 3, 24);
  saveOkId = b.menuButton(4, "OK");
  saveDeleteId = b.menuButton(5, cp("Löschen"));

  loadDlg = b.standard(3, "Spiel laden", false);
  b.menuButton(6, cp("Zurück"));
  loadFileListId = b.el(ekList, 30, 50, "Dateiname", 214, 180);
  loadOkId = b.menuButton(4, "OK");
  loadDeleteId = b.menuButton(5, cp("Löschen"));
}

void buildScoreList(TBuild& b) {
  scoreListDlg = b.standard(1, "Spielliste", true);
  b.ui.dialog(scoreListDlg).closeStop = 1;
  b.footButton(440, "Weiter");
  scoreSheetListId = b.el(ekScrollList, 20, 100, "Spielliste", 633, 171, 8.0f);
  scoreTotalsListId = b.el(ekScrollList, 20, 325, "Spielliste", 580, 60, 8.0f);
  scoreNoteId = b.el(ekLabel, 16, 401, "", 600, 28);
  for (int n = 1; n <= 80; ++n) b.ui.addstring(scoreSheetListId, "Nr. " + std::to_string(n), 0);
}

// ---------------------------------------------------------------------------
// Second half

void buildFrameworkPanelElements(TBuild& b) {
  windowPanelDlg = b.ui.dialogs.ids.windowPanel;
  if (windowPanelDlg > 0) {
    b.select(windowPanelDlg);
    windowPanelLabel = b.el(ekLabel, 0, 580, "", 52, 1, 0.0f, 0.6f);
  }
  if (ingameBarDlg > 0) {
    b.select(ingameBarDlg);
    ingameBarPicture = b.el(ekPicture, 8, 515, "", 188, 79, 0.006f);
    b.at(ingameBarPicture).picture = 0;
    // The frame step keeps it hidden; hidden from the start, no dialog drawn
    // before the first step shows its empty plate.
    b.hideNow(ingameBarPicture);
  }
}

void buildCreditsDialog(TBuild& b) {
  creditsDlg = b.standard(1, " ", true);
  TFXLDialog& dl = b.ui.dialog(creditsDlg);
  dl.x = int16_t(dl.x + 50);
  dl.width = int16_t(dl.width - 100);
  dl.baseX = dl.x;
  dl.baseWidth = dl.width;
  b.iconButton(230 - (196 - 140) / 2 - 17, 445, 196, 45, cp("Zurück"));
  // The text ends above the logos and the button, which share its column.
  creditsText = b.el(ekScrollText, 100, 0, "Credits", 350, 380, 5.0f);
  buildCredits(b.ui, 270);
  b.texture(logoTex, "\\data\\bilder\\logo1.jpg");
  const struct {
    int x, y, w, h;
  } logos[3] = {{110, 393, 100, 45}, {210, 385, 130, 62}, {370, 390, 85, 52}};
  int32_t* ids[3] = {&creditsLogo1, &creditsLogo2, &creditsLogo3};
  for (int i = 0; i < 3; ++i) {
    *ids[i] = b.el(ekPicture, logos[i].x, logos[i].y, " ", logos[i].w, logos[i].h, 0.006f);
    b.at(*ids[i]).pictureStyle = 9;
    b.ui.setPicture(creditsDlg, *ids[i], logoTex);
    creditsPictures[i] = *ids[i];
  }
}

void buildRommeSortMenu(TBuild& b) {
  rommeSortMenuDlg = b.dialog(0, 0, 0, 0, 0, cp("#sortiermenü_romme"), 1, 0, "", 1.0f);
  // Higher than 523 and 545, where the in-game bar's "Automatisch
  // fertigspielen" lay over the second button, and apart by an icon's height
  // so neither covers the other.
  rommeSortSuitBtn = b.ui.addPicture(ekPicture, 785, 465, 0, 0, 12, glyph(138));
  rommeSortRankBtn = b.ui.addPicture(ekPicture, 785, 501, 0, 0, 12, glyph(137));
  b.ui.hideDialog(rommeSortMenuDlg);
  b.ui.setHint(rommeSortMenuDlg, rommeSortSuitBtn, b.F("f_label_sortbysuitbtn"), 5);
  b.ui.setHint(rommeSortMenuDlg, rommeSortRankBtn, b.F("f_label_sortbyrankbtn"), 6);
}

void buildExtras(TBuild& b) {
  extrasDlg = b.standard(3, "Extras", false);
  b.menuButton(6, cp("Zurück"));
  extrasTutorialBtn = b.menuButton(0, b.F("f_tutorialtitel"));
  extrasHelpBtn = b.menuButton(1, "Hilfe");
  extrasHighscoreBtn = b.menuButton(2, "Bestenliste");
  extrasCreditsBtn = b.menuButton(3, "Mitwirkende");
}

void buildGameModeMenu(TBuild& b) {
  gameModeDlg = b.standard(3, "Neues Spiel", false);
  b.menuButton(6, cp("Zurück"));
  gameModeSingleBtn = b.menuButton(0, "Einzelspiel");
  gameModeTournamentBtn = b.menuButton(1, "Turnier");
  gameModeNetBtn = b.menuButton(1, "Netzwerkspiel");
  gameModeInternetBtn = b.menuButton(2, "Internetspiel");
  b.hideNow(gameModeTournamentBtn);
}

void buildTutorialMenu(TBuild& b) {
  tutorialDlg = b.standard(3, b.F("f_tutorialtitel"), false);
  b.menuButton(6, cp("Zurück"));
  int32_t* ids[5] = {&tutorialBtn1, &tutorialBtn2, &tutorialBtn3, &tutorialBtn4, &tutorialBtn5};
  const char* chapters[5] = {"I.", "II.", "III.", "IV.", "V."};
  for (int i = 0; i < 5; ++i) *ids[i] = b.menuButton(i, chapters[i]);
}

void buildLastTrick(TBuild& b) {
  lastTrickDlg = b.dialog(188, 35, 424, 410, 0, "Letzter Stich", 0, 0, "", 1.9f);
  b.ui.addPicture(ekPicture, 388, 32, 0, 0, 1, "");
}

// A game's options dialog whose rules come with that game: its title only,
// so the numbering of every later dialog holds.

}  // namespace

// ---------------------------------------------------------------------------

int32_t buildFixedDialog(TFXLDialogCalls& ui, std::string_view name, const TDialogBuildHooks& hooks) {
  TBuild b{ui, hooks};
  if (name == "highscore") {
    highscoreDlg = b.standard(1, "Highscore", true);
    b.select(highscoreDlg);
    const int32_t h = menuButtonLayout.height > 0 ? menuButtonLayout.height : 45;
    b.iconButton(270, 470, 140, h, cp("Zurück"));
    highscoreCaptionId = b.label(304, 52, "Liste x");
    b.at(highscoreCaptionId).scale = 1.2f;
    b.ui.dialog(highscoreDlg).height += 30;
    // Clear of the panel's inner line on both sides: wider, it ran across the line.
    highscoreListId = b.el(ekScrollList, 50, 120, "Highscoreliste", 528, 277, 4.0f, 1.0f);
    for (int i = 0; i < 3; ++i)
      highscoreListButtonIds[i] = b.iconButton(80 + 190 * i, 415, 140, h, "Liste " + std::to_string(i + 1));
    highscoreResetId = b.iconButton(460, 470, 140, h, cp("Zurücksetzen"));
    // At the menu buttons' 1.28 "Zurücksetzen" is wider than its button; the
    // table's filling fits it anew.
    b.at(highscoreResetId).scale = 1.0f;
    return highscoreDlg;
  }
  if (name == "tutorial") {
    tutorialPanelDlg = b.dialog(40, 462, 720, 178, 0, "#TutorialPanel", 1, 0, "", 1.0f);
    b.menuLook(tutorialPanelDlg);
    b.select(tutorialPanelDlg);
    tutTextLabel = b.el(ekLabel, 11, 6, "Tutorial Text.", currentGameKind() == gkCanasta ? 87 : 90, 6, 0.02f);
    tutNextButton = b.iconButton(380, 123, 100, 38, b.F("f_dialog_weiter"));
    tutBackButton = b.iconButton(230, 123, 100, 38, b.F("*Zurück"));
    return tutorialPanelDlg;
  }
  return 0;
}

void buildApplicationDialogs(TFXLDialogCalls& ui, const TDialogBuildHooks& hooks) {
  TBuild b{ui, hooks};
  spareOptionsDlg = b.standard(3, "Optionen", false);
  di_fxlgrafik = ui.dialogs.ids.graphicsDialog;
  if (di_fxlgrafik > 0) b.menuLook(di_fxlgrafik);

  // First half: the order numbers the dialogs and so names their state files.
  buildIngameBar(b);
  buildFpsPanel(b);
  buildInfoPanel(b);
  buildHelpPanel(b);
  buildGameStartMenu(b);
  buildFixedDialog(ui, "highscore", hooks);
  buildHelpDialog(b);
  buildTolbSortMenu(b);
  buildTolbKontra(b);
  buildTolbBockRamsch(b);
  buildTolbMoney(b);
  buildTolbOptions(b);
  buildMauMauOptions(ui, hooks);
  buildDisplayOptions(b);
  buildOptionsMenu(b);
  buildGameMenu(b);
  buildMainMenu(b);
  buildSuitPanel(b);
  buildIngameDialog(b);
  buildTextAndButtonPanels(b);
  buildDebugPanel(b);
  buildSaveLoad(b);
  buildScoreList(b);

  // Second half.
  buildSchwimmenOptions(ui, hooks);
  buildRommeOptions(ui, hooks);
  buildCanastaOptions(ui, hooks);
  buildDoppelkopfOptions(ui, hooks);
  buildSchafkopfOptions(ui, hooks);
  buildPokerOptions(ui, hooks);
  buildFrameworkPanelElements(b);
  buildGameModeMenu(b);
  buildNetGameDialog(ui, hooks, currentGameKind() == gkCanasta);
  buildNetMenuDialog(ui);
  buildNetJoinDialog(ui);
  buildChatPanel(ui);
  buildNoticePanel(ui);
  buildLanGamesDialog(ui);
  buildLobbyWaitPanel(ui);
  buildLobbyDialog(ui);
  buildNetHostDialog(ui);
  buildCreditsDialog(b);
  // Its labels are elements 1 and 2; the poker game rewrites them.
  pokerPanelDlg = b.dialog(15, 520, 140, 60, 0, "#pokerpanel", 0, 10, "", 2.0f);
  b.label(6, 6, cp("Pot: 0 €"));
  b.label(6, 26, cp("Einsatz: 0 €"));
  buildRommeSortMenu(b);
  buildClusterPanel(b);
  buildTrickAndChipOptions(ui, hooks);
  buildFamilyGameOptions(ui, hooks);
  buildExtras(b);
  buildFixedDialog(ui, "tutorial", hooks);
  buildTutorialMenu(b);
  buildLastTrick(b);

  // The end of the construction.
  ziehrunter(ui);
  if (const int32_t tolb = optionsDlgIds[gkTolb]; tolb > 0 && skillListIds[gkTolb] > 0) {
    // Tolb's opponents have their own skill lists on the third page.
    ui.selectPage(tolb, skillListIds[gkTolb], -1);
    ui.selectPage(tolb, skillListIds[gkTolb] - 1, -1);
  }
  adjustDialogGeometry(ui);
  // The glyph list of the configured game's options stays off every page.
  if (voiceRowDialog > 0 && glyphListIds[voiceRowGame] > 0) ui.selectPage(voiceRowDialog, glyphListIds[voiceRowGame], -1);
  // Every tabbed dialog opens on its first page.
  for (int game = 0; game < 19; ++game)
    if (optionsDlgIds[game] > 0 && tabFrameIds[game] > 0) ui.selectPage(optionsDlgIds[game], tabFrameIds[game], 1);
}

void buildCredits(TFXLDialogCalls& ui, int32_t edition) {
  if (edition != 270 || creditsText <= 0) return;
  const std::string copyright = cp("©");
  const char* lines[] = {
      "", "CREDITS", "", "",
      "- Produktion -", "Marta Lindqvist", "",
      "- Programmierung -", "Jonas Feldbrecht", "",
      "- Kartenbilder -", "Kartenbilder nach freien Vorlagen,", "mit freundlicher Genehmigung der Zeichner",
      nullptr /* copyright of the card pictures */, "",
      "- Musik -", "Ole Brandtner", "www.brandtner-musik.example", "",
      "",
      "- Grafik -", "Fenja Holmqvist", "",
      "- Betatest -", "Ida Sommerfeld", "Paul Wendehals", "Greta Ahlborn", "Konrad Veith", "Lotte Kranich",
      "Emil Rosendahl", "Frieda Uhlmann", "Bruno Tessendorf", "Mia Kattenbusch", "Hannes Oltmann",
      "Nele Brockhaus", "", "",
      nullptr /* the makers' copyright */, nullptr, "",
      "- Kartenverlag -", "Kartenwerk Feldberg GmbH", "Lindenallee 12", "12345 Feldberg",
      "ein Unternehmen der Feldberg Spielwaren Gruppe"};
  int copyrights = 0;
  const std::string holders[3] = {" 2026 Fenja Holmqvist (Kartenbilder)", " 2026 Kartentisch-Team",
                                  " 2026 Marta Lindqvist und Jonas Feldbrecht"};
  // A leading "!" centres the line in the rolling text.
  for (const char* line : lines) {
    const std::string text = line ? line : copyright + holders[copyrights++];
    ui.addstring(creditsText, text.empty() ? text : "!" + text, 0);
  }
  while (ui.element(ui.dialogs.model.buildDialog, creditsText).Stringscount < kCreditsLineCount)
    ui.addstring(creditsText, "", 0);
}

std::vector<std::string> voiceListEntries(int voiceGame, int currentGame) {
  (void)voiceGame;
  std::vector<std::string> v{cp("Zufällig")};
  if (currentGame == gkSchafkopf)
    v.insert(v.end(), {"Anna", "Greta", "Karl", "Otto"});
  else
    v.insert(v.end(), {"Anna", "Greta", "Lisa", "Karl", "Max", "Otto"});
  return v;
}
