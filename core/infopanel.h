#pragma once
// The info panel as the games drive it: the seats' turn markers, the marks
// of the game type or the suit, the eight entry elements, the card buttons
// of the local hand and the panel's text lines. A game's panel update talks
// only to this service; the running program installs the real panel, and
// without it (headless, tests) the service keeps what would be shown in
// infoPanelView().
#include <array>
#include <functional>
#include <string>

// The pictures a game asks for; the program picks the textures. A picture
// it has none for shows the standard turn picture.
enum TPanelPicture : int {
  ppTurn = 0,  // the standard turn picture
  ppClubs = 1,
  ppSpades = 2,
  ppHearts = 3,
  ppDiamonds = 4,
  ppNull = 10,
  ppGrand = 11,
  ppRamsch = 12,
  ppRe = 20,       // Doppelkopf and Schafkopf parties
  ppKontra = 21,
  ppUnknown = 22,  // a party not known yet
  ppSolo = 23,     // a solo or a game other than a suit game
  ppWaiting = 24,  // a seat that has not spoken yet
  ppWants = 25,    // a seat that wants to play
  ppKnock = 30,    // Schwimmen
  ppPass = 31,
  ppDraw = 32,     // Mau-Mau's penalties
  ppSkip = 33,
  ppLeft = 34,     // Mau-Mau's play direction
  ppRight = 35,
  ppNo90 = 26,  // Doppelkopf's announcement levels after Re or Kontra
  ppNo60 = 27,
  ppNo30 = 28,
  ppSchwarz = 29,
};

constexpr int kPanelSeats = 11;
constexpr int kPanelCardButtons = 54;
constexpr int kPanelEntries = 8;
constexpr int kPanelTextLines = 2;

struct TInfoPanel {
  std::function<void(bool shown)> show;
  // The eight entry elements hidden (and enabled); so are the suit and type
  // marks and the two mark elements beside them.
  std::function<void()> clearMarks;
  // Entry element 1..8 with a picture.
  std::function<void(int entry, int picture, bool visible)> entry;
  // One of the two mark elements.
  std::function<void(int mark, int picture, bool visible)> mark;
  // The mark of the game type or suit (ppClubs..ppRamsch); ppTurn shows none.
  std::function<void(int picture)> typeMarker;
  std::function<void(int seat, int picture, bool visible)> seatMarker;
  // At once, without a fade.
  std::function<void(int slot, bool visible)> cardButton;
  // Every card button at once, as cardButton on each slot would; a panel
  // without it is asked slot by slot.
  std::function<void(bool visible)> allCardButtons;
  // A seat's text beside its marker (a bid, a status).
  std::function<void(int seat, const std::string& text)> seatText;
  // A seat's status label (the text its name plate shows), visible or not.
  std::function<void(int seat, const std::string& text, bool visible)> seatLabel;
  // A text line of the panel (1: the score line).
  std::function<void(int line, const std::string& text, bool visible)> text;
  std::function<void()> redraw;
  // One of the poker panel's two labels: 1 the pot, 2 the stake.
  std::function<void(int label, const std::string& text)> pokerLabel;
};

// What the recording service keeps.
struct TInfoPanelView {
  bool shown = false;
  int typeMarker = ppTurn;
  std::array<bool, kPanelSeats + 1> markerShown{};
  std::array<int, kPanelSeats + 1> markerPicture{};
  std::array<bool, kPanelEntries + 1> entryShown{};
  std::array<int, kPanelEntries + 1> entryPicture{};
  std::array<bool, 3> markShown{};
  std::array<int, 3> markPicture{};
  std::array<bool, kPanelCardButtons + 1> cardShown{};
  std::array<std::string, kPanelSeats + 1> seatText{};
  std::array<std::string, kPanelSeats + 1> seatLabel{};
  std::array<bool, kPanelSeats + 1> seatLabelShown{};
  std::array<std::string, kPanelTextLines + 1> text{};
  std::array<bool, kPanelTextLines + 1> textShown{};
  int redraws = 0;
  std::array<std::string, 3> pokerLabel{};
  // The seats whose marker shows, in seat order.
  std::string shownSeats() const;
};

TInfoPanel& infoPanel();
TInfoPanelView& infoPanelView();
// Back to the recording service with an empty view.
void resetInfoPanelService();

// Shared steps of the simple games' panel updates: the panel shown with its
// marks cleared; the marker of the seat on turn shown (none at the end of a
// deal), every other of seats 1..seats hidden.
void panelShowCleared();
void panelMarkOnly(int seats, int onTurn, int picture = ppTurn);

// A game's own panel update, registered for its kind; the core runs it after
// every main step and when the view is set up.
using TKindPanel = void (*)();
void registerKindPanel(int kind, TKindPanel update);
void updateKindPanel(int kind);
