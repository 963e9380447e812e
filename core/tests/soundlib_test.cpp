// The sampled-sound library: the RIFF/WAVE reader's status codes, buffer
// limits and the error texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/isgsound.h"
#include "core/tests/fakeaudio.h"
#include "core/wave.h"
#include "framework/messagebox.h"

namespace fs = std::filesystem;

namespace {

// Appends the low n bytes of v to s, lowest byte first, as RIFF stores its numbers: 400 in four
// bytes is 90 01 00 00.
void le(std::string& s, uint32_t v, int n) {
  for (int i = 0; i < n; ++i) s += static_cast<char>(v >> (8 * i));
}

// The recipe waveBytes follows. The defaults describe a file the reader accepts, so a test changes
// just the field whose effect it wants to see.
struct WaveShape {
  uint16_t tag = 1;
  uint16_t channels = 1;
  uint32_t rate = 22050;
  uint16_t bits = 16;
  uint32_t dataBytes = 400;
  int32_t dataSizeDelta = 0;  // the data size field minus the bytes present
  int32_t riffDelta = 0;      // the RIFF size field minus the right value
  bool factChunk = false;
  bool listChunk = false;
  const char* riff = "RIFF";
  const char* wave = "WAVE";
};

// Builds the body first, because the RIFF size field in front of it needs the finished length.
// With the defaults that is 4 + 26 + 8 + 400 = 438, plus riffDelta. The deltas alter only the size
// fields, not the bytes written.
std::string waveBytes(const WaveShape& w) {
  std::string body = w.wave;
  if (w.listChunk) {
    body += "LIST";
    // Six bytes is an even length, so the chunk needs no padding byte before the next one.
    le(body, 6, 4);
    body += "abcdef";
  }
  body += "fmt ";
  // 18 bytes: the 16 of a plain PCM format and a two-byte extra length, written as 0 below. Tests
  // that compute the data offset depend on this size.
  le(body, 18, 4);
  // Bytes per frame: 1 * 16 / 8 = 2 for the default shape, 4 for stereo.
  const uint32_t block = w.channels * w.bits / 8;
  le(body, w.tag, 2);
  le(body, w.channels, 2);
  le(body, w.rate, 4);
  le(body, w.rate * block, 4);
  le(body, block, 2);
  le(body, w.bits, 2);
  le(body, 0, 2);
  if (w.factChunk) {
    body += "fact";
    le(body, 4, 4);
    le(body, 1234, 4);
  }
  body += "data";
  // The sum is made in signed numbers so that a negative delta works, then stored as its 32-bit
  // pattern.
  le(body, static_cast<uint32_t>(static_cast<int32_t>(w.dataBytes) + w.dataSizeDelta), 4);
  // A recognisable pattern: byte 1 is 7, byte 2 is 14, wrapping at 256. A read can thus be checked
  // for where it started.
  for (uint32_t i = 0; i < w.dataBytes; ++i) body += static_cast<char>(i * 7);
  std::string out = w.riff;
  le(out, static_cast<uint32_t>(static_cast<int32_t>(body.size()) + w.riffDelta), 4);
  return out + body;
}

// Gives each test a temporary folder, removed with its contents afterwards. The name holds only
// the process id, so tests of one process use the same path one after another.
class WaveFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kt_wave_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string write(const std::string& name, const std::string& bytes) {
    const fs::path p = dir_ / name;
    // The temporary stream closes at the end of the statement, so the reader finds the whole file
    // on disk.
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  fs::path dir_;
};

}  // namespace

TEST_F(WaveFiles, StatusCodesTellWhyAFileIsRefused) {
  struct Case {
    const char* what;
    WaveShape shape;
    bool ok;
    uint8_t status;
  };
  WaveShape adpcm;
  adpcm.tag = 2;
  adpcm.factChunk = true;
  WaveShape sizeMismatch;
  sizeMismatch.riffDelta = 10;
  WaveShape notRiff;
  notRiff.riff = "RIFX";
  WaveShape notWave;
  notWave.wave = "AVI ";
  WaveShape unknownTag;
  unknownTag.tag = 3;
  // Despite the name, waveBytes puts the LIST chunk before the format and the fact chunk after it.
  // The reader has to get past both to reach the data.
  WaveShape factFirst;
  factFirst.factChunk = true;
  factFirst.listChunk = true;
  const Case cases[] = {
      {"pcm", WaveShape{}, true, wsOk},
      {"pcm with fact and list chunks", factFirst, true, wsOk},
      {"riff size mismatch", sizeMismatch, false, wsBadFormat},
      {"not riff", notRiff, false, wsNotRiff},
      {"not wave", notWave, false, wsNotWave},
      {"adpcm", adpcm, false, wsAdpcmRefused},
      {"unknown tag", unknownTag, false, wsBadFormat},
  };
  for (const Case& c : cases) {
    TWaveInfo info;
    EXPECT_EQ(ReadWaveFile(write("a.wav", waveBytes(c.shape)), info), c.ok) << c.what;
    EXPECT_EQ(info.status, c.status) << c.what;
    // A stream is left open exactly when the file was accepted; a refused file must not keep one.
    EXPECT_EQ(info.stream != nullptr, c.ok) << c.what;
  }

  // One record serves three failing reads in a row, so each call has to replace the status left by
  // the one before.
  TWaveInfo info;
  EXPECT_FALSE(ReadWaveFile((dir_ / "missing.wav").string(), info));
  EXPECT_EQ(info.status, wsCannotOpen);
  EXPECT_FALSE(ReadWaveFile(write("empty.wav", ""), info));
  EXPECT_EQ(info.status, wsNoStream);
  EXPECT_FALSE(ReadWaveFile(write("ogg.ogg", "OggS\0\0\0\0\0\0\0\0\0\0"), info));
  EXPECT_EQ(info.status, wsNotRiff);
}

TEST_F(WaveFiles, PcmHeaderGivesFramesAndDataReadsStopAtTheChunkEnd) {
  WaveShape stereo;
  stereo.channels = 2;
  stereo.dataBytes = 800;
  TWaveInfo info;
  // The eight extra bytes come after waveBytes has computed the RIFF size, which is therefore 8
  // too small. The same file without them is accepted next.
  ASSERT_TRUE(ReadWaveFile(write("s.wav", waveBytes(stereo) + "JUNKJUNK"), info) == false);  // size field now short
  ASSERT_TRUE(ReadWaveFile(write("s.wav", waveBytes(stereo)), info));
  EXPECT_EQ(int{info.format.channels}, 2);
  EXPECT_EQ(info.dataSize, 800);
  // 800 data bytes at 4 bytes per stereo frame.
  EXPECT_EQ(info.frameCount, 200);
  // 12 for "RIFF", size and "WAVE", 26 for the format chunk with its header, 8 for the data
  // header: the samples start at byte 46.
  EXPECT_EQ(info.dataOffset, 12 + 26 + 8);
  std::vector<char> buf(2000);
  // The reads continue where the last one ended: 300 of 800 bytes, then the remaining 500 although
  // 2000 were asked for, then 0 at the end of the chunk.
  EXPECT_EQ(ReadWaveData(info, 300, buf.data()), 300);
  EXPECT_EQ(buf[1], static_cast<char>(7));
  EXPECT_EQ(ReadWaveData(info, 2000, buf.data()), 500);
  EXPECT_EQ(ReadWaveData(info, 10, buf.data()), 0);
  // Only the first close succeeds. A read after it gives -1, which differs from the 0 that means
  // the data is used up.
  EXPECT_TRUE(CloseWave(info));
  EXPECT_FALSE(CloseWave(info));
  EXPECT_EQ(ReadWaveData(info, 10, buf.data()), -1);
  EXPECT_EQ(info.status, wsNoStream);
}

// A data chunk size beyond 2 GB has no int32 value: refused as a size mismatch.
TEST_F(WaveFiles, DataSizeBeyondTwoGigabytesIsRefused) {
  WaveShape w;
  // As an int32_t this is -402. waveBytes adds the 400 real bytes and stores -2, which is
  // 0xFFFFFFFE in the file. The RIFF size stays right, so the refusal comes from the data chunk.
  w.dataSizeDelta = int32_t(0xFFFFFFFEu - 400u);
  TWaveInfo info;
  EXPECT_FALSE(ReadWaveFile(write("lang.wav", waveBytes(w)), info));
  EXPECT_EQ(info.status, wsBadFormat);
}

TEST(SoundErrors, ResultTextsAndChecks) {
  EXPECT_STREQ(DSErrorText(0), "The request completed successfully.");
  EXPECT_STREQ(DSErrorText(DSERR_NODRIVER), "No sound driver is available for use.");
  EXPECT_STREQ(DSErrorText(static_cast<int32_t>(0x88780096)), "The buffer memory has been lost and must be restored.");
  EXPECT_STREQ(DSErrorText(12345), "Unrecognized Error");
  TISGSoundObject obj;
  EXPECT_NO_THROW(DSCheck(obj, "Play", DS_OK));
  try {
    DSCheck(obj, "Play", DSERR_INVALIDPARAM);
    FAIL() << "DSCheck did not raise";
  } catch (const EISGSoundError& e) {
    // The text is built from the object's class name, the method name and the error text, with a
    // bare carriage return after the colon. The numeric result stays available through code().
    EXPECT_EQ(std::string(e.what()),
              "TISGSoundObject.Play:\rAn invalid parameter was passed to the returning function.");
    EXPECT_EQ(e.code(), DSERR_INVALIDPARAM);
  }
  EXPECT_EQ(bufferFlags(12, true), 0xC0u | 2u);
  EXPECT_EQ(bufferFlags(1 | 2 | 16, false), 0x8000u | 0x20u | 0x10u);
  EXPECT_EQ(cooperativeLevel(0), 3);
  EXPECT_EQ(cooperativeLevel(3), 4);
  EXPECT_TRUE(SameGUID(TGUID{}, TGUID{}));
  TGUID g{};
  // Only the byte at index 15 differs, so a comparison that stops early would wrongly report
  // equality.
  g[15] = 1;
  EXPECT_FALSE(SameGUID(g, TGUID{}));
}

// Adds the fake backend to the temporary folder. Devices and samples are locals of the test body,
// so they are gone before TearDown removes the backend they play through.
class SoundBuffers : public WaveFiles {
 protected:
  void SetUp() override {
    WaveFiles::SetUp();
    kt::setAudioBackend(&fake_);
  }
  void TearDown() override {
    kt::setAudioBackend(nullptr);
    WaveFiles::TearDown();
  }
  FakeAudio fake_;
};

TEST_F(SoundBuffers, BufferClampsVolumeAndPanAndRefusesDirectConstruction) {
  TISGSound device;
  ASSERT_TRUE(device.hasInterface());
  try {
    TISGSoundBuffer direct(device);
    FAIL() << "constructed";
  } catch (const EISGSoundError& e) {
    EXPECT_STREQ(e.what(), "A TISGSoundBuffer cannot be created");
  }
  TISGSoundFileSample s(device, 12, true, write("a.wav", waveBytes(WaveShape{})));
  ASSERT_TRUE(s.hasBuffer());
  EXPECT_EQ(s.size(), 400u);
  // Volume is held to -10000..0, so 200 becomes 0 and -20000 becomes -10000. Pan has the range
  // -10000..10000.
  s.SetVol(200);
  EXPECT_EQ(s.volume(), 0);
  s.SetVol(-20000);
  EXPECT_EQ(s.volume(), -10000);
  s.SetPan(-20000);
  EXPECT_EQ(s.pan(), -10000);
  s.SetPan(20000);
  EXPECT_EQ(s.pan(), 10000);
  // Channel and pan are set before Play, and the fake's record shows that they reach the backend.
  s.setChannel(3);
  s.Play(false);
  ASSERT_EQ(fake_.plays.size(), 1u);
  EXPECT_EQ(fake_.plays[0].channel, 3);
  EXPECT_EQ(fake_.plays[0].pan, 10000);
  EXPECT_TRUE(s.GetPlayStatus());
  fake_.setProgress(fake_.plays[0].sound, 150);
  EXPECT_EQ(s.GetCursorPos(), 150u);

  // A ring lock past the end wraps into a second region.
  s.Lock(300, 200, 0);
  // The buffer has 400 bytes. From 300 there are 100 left to the end, and the other 100 of the 200
  // asked for start again at 0.
  EXPECT_EQ(s.region1Size(), 100u);
  EXPECT_EQ(s.region2Size(), 100u);
  EXPECT_THROW(s.Play(false), EISGSoundError);  // not while locked
  s.Unlock();
}

TEST_F(SoundBuffers, ShortDataChunkSaysEofAndStaysSilent) {
  // The data chunk claims more than the file holds: a little, or a gigabyte
  // (found before any buffer is allocated).
  for (int32_t more : {100, 1 << 30}) {
    std::string shown;
    // The handler refers to a string that lives for one pass of the loop, so the previous handler
    // is put back before the pass ends.
    auto previous = setMessageBoxHandler([&](std::string_view text, int) {
      shown = std::string(text);
      return 1;
    });
    WaveShape truncated;
    // The file holds 400 data bytes but claims 500 or about a gigabyte. The RIFF size still
    // matches the bytes present, so only the data chunk is at odds with the file.
    truncated.dataSizeDelta = more;
    TISGSound device;
    const std::string file = write("short.wav", waveBytes(truncated));
    TISGSoundFileSample s(device, 12, true, file);
    setMessageBoxHandler(previous);
    EXPECT_EQ(shown, "EOF in file: " + file);
    EXPECT_FALSE(s.hasBuffer());
    EXPECT_THROW(s.Play(false), EISGSoundError);
  }
  TISGSound device;

  // A refused file (not RIFF) leaves the sample without a buffer, silently.
  TISGSoundFileSample ogg(device, 12, true, write("x.ogg", "OggS"));
  EXPECT_FALSE(ogg.hasBuffer());
}

TEST(SoundDevice, NoDeviceMeansAnEmptyInterface) {
  // The backend has to be chosen before the device is constructed, because the device is tested
  // for its interface straight away.
  kt::setAudioBackend(&kt::nullAudio());
  TISGSound device;
  EXPECT_FALSE(device.hasInterface());
  EXPECT_THROW(device.SetCooperativeLevel(0), EISGSoundError);
  kt::setAudioBackend(nullptr);
}
