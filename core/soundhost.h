#pragma once
// What sound, speech, music and the seat panels read from (and write to) the
// rest of the program: the game object's fields, the settings, the in-game
// panel's elements and the table's card places. The game object, the settings
// code and the main window point these at their own data when they start;
// tests set them directly. The defaults stand for "no game, nothing shown".
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#pragma pack(push, 1)
// A seat's speech bubble as kept in the game state (and so in saved games).
struct TSpeechBubble {
  int32_t shownAt;     // 0: tick count (ms) when shown
  int32_t duration;    // 4: display time in ms
  uint8_t reserved0[2];
  int16_t dialog;      // 10: dialog holding the bubble element
  int16_t element;     // 12: bubble element; 0 = stays until replaced
  uint8_t reserved1[6];
};

// An opponent's identity (name as a length-prefixed string, female flag, voice).
struct TOpponentInfo {
  uint8_t name[256];   // 0: length byte + up to 255 characters
  uint8_t female;      // 256
  uint8_t voice;       // 257
};
#pragma pack(pop)
static_assert(sizeof(TSpeechBubble) == 20 && offsetof(TSpeechBubble, duration) == 4 &&
              offsetof(TSpeechBubble, dialog) == 10 && offsetof(TSpeechBubble, element) == 12);
static_assert(sizeof(TOpponentInfo) == 258 && offsetof(TOpponentInfo, female) == 256 &&
              offsetof(TOpponentInfo, voice) == 257);

constexpr int kBubbleSeats = 11;  // bubbles of seats 0..10

struct TSoundHost {
  // Game object. The arrays are indexed by seat; by default they point at the
  // host's own storage until the game object points them at gs and TCG.
  int gameKind = 18;       // TGameKind; 18 none
  int playerCount = 3;
  int akspieler = 1;
  int turnCounter = 0;     // counted by the Rommé family's moves
  bool networkGame = false;
  int tolbBidValue = 0;
  int32_t* seatVoices = ownVoices;        // [0..8], 0 = the seat number's voice
  uint8_t* bubbleState = ownBubbleState;  // [0..10]
  TSpeechBubble* speechBubbles = ownBubbles;  // [0..10]

  // Settings.
  int speechAmount = 3;    // below 2 no speech, 2 only some codes
  int pace = 1;            // lengthens the gap between phrases
  int commentSwitch = 3;   // 1 silences the comments
  int paceDelay = 1000;    // bubble display time in ms
  bool pokerFastForward = false;
  double pokerFastFactor = 1.0;
  // Volume steps 1 loudest .. 6 off and the music title (1 "Gemischt", 2.. the
  // titles); the music thread reads them.
  std::atomic<int> speechStep{1}, effectStep{1}, musicStep{3};
  std::atomic<int> musicTitle{1};

  // Application switches. The music thread reads the atomics.
  bool simulationMode = false;
  std::atomic<bool> tutorialRunning{false};
  std::atomic<bool> narrationPlaying{false};  // the tutorial plays a narration segment
  std::atomic<bool> isClosing{false};
  bool windowMinimised = false;
  bool appActive = true;

  // In-game panel ids.
  int ipanelDlg = 0;
  int seatLabelIds[kBubbleSeats] = {};  // the bubble elements of seats 0..10
  int seatPanelIds[7] = {};             // info panels of seats 1..6
  int turnMarkerIds[12] = {};           // turn markers of seats 1..11

  // Hooks into the dialog model, the table and the games; unset hooks do nothing.
  std::function<void(int dlg, int el, const std::string& caption)> setCaption;
  std::function<void(int dlg, int el, bool visible)> setVisible;
  std::function<float(int dlg, int el)> elementFade;
  std::function<bool(int level)> isFastPlay;
  std::function<bool(int seat)> isSeatDropped;
  // Horizontal position (pile + card offset) and depth of a card on the table.
  std::function<bool(int pile, int card, double& x, double& z)> cardPlace;
  // Blackjack and Tolb copy a bubble text to the seat's status text.
  std::function<void(int seat, const std::string& text)> statusText;
  std::function<bool(int seat)> isFemaleVoice;
  // Tolb: the seat's character, when its option is set.
  std::function<bool(int seat, TOpponentInfo& info)> tolbCharacter;
  // Music title chosen in the sound options shows up in messages.
  std::function<void(int messageId, const std::string& value)> showMessage;

  int32_t ownVoices[9] = {};
  uint8_t ownBubbleState[kBubbleSeats] = {};
  TSpeechBubble ownBubbles[kBubbleSeats] = {};
};

extern TSoundHost soundHost;

// The seat's voice 1..6: its stored voice, the seat number when none is stored.
int seatVoice(int seat);
