/*
 * Fills one in-memory table of winning chances from a file and answers lookups from it;
 * separately, it picks the betting words. The loader settles which file to use and hands its bytes
 * to the checking reader, which replaces the shared table only after the whole content has passed.
 * Lookups read that table directly, so loading has to come first; until then the chances read as
 * 0.
 */
#include "games/poker/preflop.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include "framework/messagebox.h"
#include "games/poker/pokereval.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/userfiles.h"

TPreflopTable preflopTable{};

std::string readPreflopTable(std::string_view bytes) {
  if (bytes.size() != sizeof(TPreflopTable))
    return "size " + std::to_string(bytes.size()) + " instead of " + std::to_string(sizeof(TPreflopTable)) + " bytes";
  // Checked in a local copy, so a table that fails halfway leaves the one in use untouched.
  TPreflopTable read;
  std::memcpy(&read, bytes.data(), sizeof(TPreflopTable));
  // What every sound table obeys, so a damaged byte shows: the order of the
  // two cards does not matter, a pair is never suited, and a hand's chance
  // never rises with more players at the table.
  for (int a = 1; a <= 13; ++a)
    for (int b = 1; b <= 13; ++b)
      for (int suited = 0; suited <= 1; ++suited)
        for (int players = 2; players <= 7; ++players) {
          const uint8_t c = preflopAt(read, a, b, suited, players);
          // The test for seven players comes first because asking for eight would index past the
          // last of the six columns. With 120 stored for three players, 121 for four is refused
          // while 120 passes.
          const bool ok = c == preflopAt(read, b, a, suited, players) && !(a == b && suited && c != 0) &&
                          (players == 7 || c >= preflopAt(read, a, b, suited, players + 1));
          if (!ok)
            return "entry " + std::to_string(a) + "/" + std::to_string(b) + "/" + std::to_string(suited) + "/" +
                   std::to_string(players) + " does not fit the table";
        }
  preflopTable = read;
  return {};
}

bool loadPreflopTable(const std::filesystem::path& folder) {
  std::error_code ec;
  // A file here wins outright: when it exists but is unusable, the load fails without trying the
  // user's copy.
  const std::filesystem::path program = folder / "data" / "pfp.txt";
  if (!std::filesystem::exists(program, ec)) {
    // The user's copy: a damaged one is set aside and the shipped table read.
    const kt::UserFileResult r = kt::loadUserFile(folder / "pfp.txt", kt::dataPath("\\data\\pfp.txt"), readPreflopTable);
    if (r == kt::UserFileResult::missing)
      std::fprintf(stderr, "pfp.txt: no usable table in %s; pre-flop chances stay 0\n", folder.string().c_str());
    return r != kt::UserFileResult::missing;
  }
  const auto size = std::filesystem::file_size(program, ec);
  // On an error the returned size means nothing, so ec is tested first. The exact size also lets
  // the fixed buffer below hold the whole file.
  if (ec || size != sizeof(TPreflopTable)) {
    std::fprintf(stderr, "pfp.txt: %s is not a table of %zu bytes; pre-flop chances stay 0\n", program.string().c_str(),
                 sizeof(TPreflopTable));
    return false;
  }
  std::string bytes(sizeof(TPreflopTable), '\0');
  std::ifstream in(program, std::ios::binary);
  if (!in.read(bytes.data(), std::streamsize(bytes.size()))) {
    std::fprintf(stderr, "pfp.txt: reading %s failed; pre-flop chances stay 0\n", program.string().c_str());
    return false;
  }
  return readPreflopTable(bytes).empty();
}

float preflopChance(const TCard& card1, const TCard& card2, int players) {
  const int fr = pokerRank(card1.t), sr = pokerRank(card2.t);
  // Rank 0 would become index -1, so this test is what keeps the lookup inside the table.
  if (fr == 0 || sr == 0 || players < 2 || players > 7) {
    messageBox("ACHTUNG! preflopChance: range error (rank " + std::to_string(card1.t) + "/" + std::to_string(card2.t) +
               ", players " + std::to_string(players) + ")");
    return 0.0f;
  }
  const int suited = card1.f == card2.f ? 1 : 0;
  // A byte of 255 becomes exactly 1, and 51 becomes 0.2.
  return static_cast<float>(preflopAt(preflopTable, fr, sr, suited, players)) / 255.0f;
}

std::string pokerActionWord(int code, bool germanTerms, bool betMade, int32_t setsum, int32_t poteinsatz) {
  // With setsum 50 and poteinsatz 100 the word is Call; with both at 100 it is Check.
  const bool toCall = setsum < poteinsatz;
  switch (code) {
    case 0: return germanTerms ? kt::cp(betMade ? "Erhöhen " : "Setzen ") : (betMade ? "Raise " : "Bet ");
    case 1:
    case 2: return germanTerms ? (toCall ? "Mitgehen " : "Weiter ") : (toCall ? "Call " : "Check");
    case 3: return germanTerms ? "Passen" : "Fold";
    case 4: return germanTerms ? "Alles setzen" : "All-In";
    case 5: return germanTerms ? kt::cp("Erhöht um") : "Raised";
    case 6: return germanTerms ? "Geht mit" : "Called";
    case 7: return germanTerms ? "Weiter" : "Checked";
    case 8: return germanTerms ? "Passt" : "Folded";
    case 9: return germanTerms ? "Alles gesetzt" : "All-In";
    case 10: return germanTerms ? "Setzt" : "Bet";
    default: return {};
  }
}
