#pragma once
// Finding network games without a lobby: a UDP query that hosting programs
// answer with their settings text, and TCP probes that read a host's greeting
// record. Everything runs on the main thread: the UDP socket is polled like
// the game's sockets, and the probes run frames while they wait.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// ---- UDP datagrams --------------------------------------------------------------

constexpr uint16_t kUdpHostPort = 1234;
constexpr uint16_t kUdpSearchPort = 1235;
constexpr size_t kUdpBuffer = 256;
constexpr int kUdpMaxLines = 64;

struct TUdpDatagram {
  enum Kind { ignored, query, answer } kind = ignored;
  std::string text;
};
// A datagram as received: looked at only when its first byte is 5 or at least
// 21; its text is as long as the first byte says, but never longer than what
// arrived. The own game code makes it a query; any other text an answer.
TUdpDatagram readDatagram(const uint8_t* data, size_t size, std::string_view ownCode);
std::vector<uint8_t> udpQueryPacket(std::string_view gameCode);
// Length byte and settings text, cut to what the buffer holds.
std::vector<uint8_t> udpAnswerPacket(std::string_view uniInfo);

class TLanDiscovery {
 public:
  TLanDiscovery();
  ~TLanDiscovery();
  TLanDiscovery(const TLanDiscovery&) = delete;
  TLanDiscovery& operator=(const TLanDiscovery&) = delete;

  // The game code of queries and the settings text of the own hosted game
  // (empty while this machine is not the acting host of an open table).
  std::string gameCode = "tolba";
  std::function<std::string()> hostAnswer;
  // The list line of an answer's settings text (empty: not shown).
  std::function<std::string(const std::string& uniInfo)> lineOf;
  // One frame of the program; stand-in: a short sleep.
  std::function<void()> runFrame;

  // Where the sockets bind; tests use 127.0.0.1 and port 0.
  std::string bindAddress = "0.0.0.0";
  uint16_t hostPort = kUdpHostPort, searchPort = kUdpSearchPort;
  // Port the queries go to.
  uint16_t queryPort = kUdpHostPort;

  bool udpStart(bool activate, bool asHost);
  void udpStop();
  bool started() const;
  bool failed() const { return failed_; }
  uint16_t boundPort() const;
  // To one address, or to the broadcast address when empty.
  void udpQuery(const std::string& address);
  // Reads every datagram waiting, answering queries and collecting answers.
  void poll();
  // Sends a query and collects answers until `ms` pass, more than 64 lines
  // came, or half the time passed with at least one line.
  bool udpDiscover(std::vector<std::string>& lines, std::vector<std::string>& addresses, const std::string& target,
                   int ms);
  bool waiting() const { return waiting_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool failed_ = false;
  bool waiting_ = false;
  std::vector<std::string>* lines_ = nullptr;
  std::vector<std::string>* addresses_ = nullptr;
};

// ---- TCP probe ----------------------------------------------------------------------

// Reads a host's greeting; the line of its open table, or empty.
class tSimpleConnector {
 public:
  std::function<void()> runFrame;
  // Text of "f_spielers" and the entries of the net dialog's rows 2 and 3.
  std::function<std::string(int row, int choice)> optionText;
  std::string spielers = " Spieler";
  int gameKind = 1;
  std::string probe(const std::string& host, uint16_t port, int ms);
};

// The probe's line of a greeting's settings text and host name.
std::string probeLine(int gameKind, const std::string& uniInfo, const std::string& spielers,
                      const std::function<std::string(int row, int choice)>& optionText);

// ---- Addresses and the scan ------------------------------------------------------

// The first IPv4 address of an interface other than loopback; empty when none.
std::string getOwnAddress();
std::string addressToHostName(const std::string& address);
std::string nameToAddress(const std::string& name);
// Whether the machine answers an echo; true when the system gives no echo
// socket (the probe then decides).
bool pingHost(const std::string& address, int ms);
// Appends the addresses next to `own` (n-1, n+1, ... n-32, n+32, wrapped into
// 1..255), skipping `own` and those listed.
void addNearbyAddresses(std::vector<std::string>& list, const std::string& own);
void machinesToAddresses(std::vector<std::string>& list, const std::string& own);
// Machine enumeration of the neighbourhood has no counterpart here: empty.
bool listNeighbourMachines(std::vector<std::string>& list);
void listNetworkServers(std::vector<std::string>& list);

struct TLanScan {
  std::function<void()> runFrame;
  std::function<bool(const std::string& host, int ms)> ping;  // default pingHost
  std::function<std::string(const std::string& host, uint16_t port, int ms)> probe;
  std::string ownName;
  uint16_t port = 1234;
  bool waiting = false;  // cleared by the user to cancel
  int probeCounter = 0;
  bool scan(std::vector<std::string>& lines, std::vector<std::string>& addresses,
            const std::vector<std::string>& candidates, int ms);
};
