#pragma once
// How a seat says something: `speak` plays the seat's recorded speech and
// shows the words in its speech bubble; the helpers turn a spoken text into a
// sample file name of the seat's voice. Sample paths are written Windows-style
// below the data folder ("\data\sound\4\Kontra.wav"), in cp1252 like all text.
#include <string>

#include "core/soundhost.h"

// `speak` kinds.
enum TSpeakKind : int {
  skBubble = 0,       // nothing played, the text shown at once
  skSample = 1,       // the sample named by the text
  skQuiet = 2,        // the text, unless speech is busy
  skWords = 4,        // one sample per blank-separated word
  skSolo = 100,       // the sample, or the stem plus "_solo"
  skParts = 101,      // one sample per "-"-separated part
  skHoldBid = 115,    // speech code 15, then "Bis" and the bid
};

// A seat says something (kinds above, or 10..43: a variant of that speech code).
// keep: the bubble stays until replaced.
void speak(std::string text, int seat, int kind, bool keep);
// The sample path of a name in the seat's voice.
void speechfile(const std::string& name, int seat, std::string& path);
// The same for a voice number.
std::string voiceSampleFile(const std::string& name, int voice);
// The file-name form of a text and its sample path, trying three forms.
void findspeechfile(std::string& name, const std::string& text, int seat, std::string& path);
// The file-name form of a text.
void speechname(const std::string& text, int mode, int loose, std::string& name);
std::string speechname(const std::string& text, int mode, int loose);
// A random name, female flag and voice for a computer seat.
void randomopponent(int seat, TOpponentInfo& info);
// Trace hook of the trick-game computer players: does nothing.
void aitrace(const std::string& text, int a, int b);
// Hides the bubbles whose time has run out and whose seat no longer speaks;
// the game step calls it each frame.
void expireSpeechBubbles();
// Hides the seat's bubble when it is one kept until replaced; a bubble with a
// display time runs out by itself and is left alone.
void hideKeptBubble(int seat);

// Does a sample path (Windows-style, cp1252) name an existing file?
// Answered from a list of each sound folder, made on its first question.
bool soundFileExists(const std::string& windowsPath);
// Forgets the lists (for whoever adds sound files while the program runs).
void soundFilesChanged();
// The real file of a Windows-style sample path.
std::string soundRealPath(const std::string& windowsPath);

// First names for the opponents (filled by the application shell): entries
// 0..count-1 female, 30..30+count-1 male.
struct TOpponentNames {
  std::string names[61];
  int count = 0;
};
extern TOpponentNames opponentNames;
