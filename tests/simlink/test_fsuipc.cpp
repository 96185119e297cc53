// The FSUIPC client against the stand-in peer: exact request blocks, every result code the
// transport can provoke, the block limit, and the socket transport end to end.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "simlink/fsuipc.h"
#include "simlink/ipc_transport.h"
#include "tools/simpeer/peer.h"

namespace simlink {
namespace {

// Independent little-endian decoding of a request block.
struct Request {
  // Id 1 is a read and id 2 a write; only reads carry a destination.
  uint32_t id, offset, size, destination;
  std::vector<uint8_t> data;
  bool operator==(const Request&) const = default;
};

// The top byte is widened first, because an int-promoted byte of 0x80 or more shifted by 24 would
// overflow.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return b.at(at) | b.at(at + 1) << 8 | b.at(at + 2) << 16 | uint32_t{b.at(at + 3)} << 24;
}

// A read header is 16 bytes (id, offset, size, destination) and a write header is 12. Data of the
// stated size follows each header. The walk stops at a zero id and checks that its 4-byte
// terminator is the last thing sent.
std::vector<Request> Decode(const std::vector<uint8_t>& b) {
  std::vector<Request> out;
  size_t at = 0;
  while (U32(b, at) != 0) {
    Request r{U32(b, at), U32(b, at + 4), U32(b, at + 8), 0, {}};
    size_t header = 12;
    if (r.id == 1) {
      r.destination = U32(b, at + 12);
      header = 16;
    }
    r.data.assign(b.begin() + at + header, b.begin() + at + header + r.size);
    out.push_back(r);
    at += header + r.size;
  }
  EXPECT_EQ(at + 4, b.size()) << "terminator ends the used part";
  return out;
}

// The low n bytes of v, least significant first, to compare with request data.
std::vector<uint8_t> Bytes(uint64_t v, int n) {
  std::vector<uint8_t> out;
  for (int i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  return out;
}

// Transport double: every platform step can be made to fail; sends go to the peer library.
struct FakeTransport : IpcTransport {
  simpeer::SimPeer peer;
  // A window value of 0 means that class is not found; FS98MAIN is absent unless a test sets it.
  uintptr_t uipcWindow = 0x100, fs98Window = 0;
  uint32_t message = 0xC123;
  uint16_t atom = 0xC001;
  // A handle, then whether the mapping already existed.
  MappingResult mapping{0x55, false};
  bool viewFails = false;
  // Scripted send outcomes, used in order before falling back to the peer.
  std::vector<SendResult> scripted;
  // Applied to the whole block after the peer has answered, as if the server had corrupted its
  // reply.
  std::function<void(std::span<uint8_t>)> mangleAnswer;

  std::vector<uint8_t> view = std::vector<uint8_t>(kIpcBlockSize);
  std::vector<std::vector<uint8_t>> sentBlocks;
  std::vector<uint32_t> sleeps, timeouts;
  std::vector<int32_t> wParams;
  std::string atomName, mappingName;
  // Each of these is incremented on acquire and decremented on release, so 0 after a close or a
  // failed open means everything was released.
  int liveAtoms = 0, liveMappings = 0, liveViews = 0, sends = 0;

  uintptr_t FindServer(std::string_view cls) override {
    return cls == "UIPCMAIN" ? uipcWindow : cls == "FS98MAIN" ? fs98Window : 0;
  }
  void ForgetServer() override {}
  uint32_t RegisterMessage(std::string_view name) override {
    EXPECT_EQ(name, "FSASMLIB:IPC");
    return message;
  }
  uint32_t ProcessId() override { return 0x1A2C; }
  uint16_t AddAtom(std::string_view name) override {
    atomName = name;
    // Only a nonzero atom is counted, since a failed creation leaves nothing to delete.
    if (atom) ++liveAtoms;
    return atom;
  }
  void DeleteAtom(uint16_t a) override {
    EXPECT_EQ(a, atom);
    --liveAtoms;
  }
  MappingResult CreateMapping(std::string_view name, uint32_t size) override {
    EXPECT_EQ(size, kIpcBlockSize);
    mappingName = name;
    if (mapping.handle) ++liveMappings;
    return mapping;
  }
  uint8_t* MapView(uintptr_t) override {
    if (viewFails) return nullptr;
    ++liveViews;
    return view.data();
  }
  void UnmapView(uint8_t* v) override {
    EXPECT_EQ(v, view.data());
    --liveViews;
  }
  void CloseMapping(uintptr_t m) override {
    EXPECT_EQ(m, mapping.handle);
    --liveMappings;
  }
  SendResult Send(uintptr_t window, uint32_t msg, int32_t wParam, std::span<uint8_t> block,
                  size_t used, uint32_t timeoutMs) override {
    // Sends go to UIPCMAIN when it exists and to FS98MAIN otherwise.
    EXPECT_EQ(window, uipcWindow ? uipcWindow : fs98Window);
    EXPECT_EQ(msg, message);
    EXPECT_EQ(block.data(), view.data());
    ++sends;
    wParams.push_back(wParam);
    timeouts.push_back(timeoutMs);
    sentBlocks.emplace_back(block.begin(), block.begin() + used);
    if (!scripted.empty()) {
      SendResult r = scripted.front();
      scripted.erase(scripted.begin());
      return r;
    }
    // The peer's answer code goes in the result's middle field, where the client expects 1.
    SendResult r{true, peer.ProcessBlock(block.first(used)), 0};
    if (mangleAnswer) mangleAnswer(block);
    return r;
  }
  void Sleep(uint32_t ms) override { sleeps.push_back(ms); }
};

struct FsuipcTest : ::testing::Test {
  FakeTransport t;
  FsuipcClient c{t};
  IpcResult result = IpcResult::Ok;

  // Opens, then clears the recorded sends and pauses so that each check sees only what follows.
  void OpenOk() {
    c.FSUIPC_ResetHandles();
    ASSERT_TRUE(c.FSUIPC_Open(0, result)) << c.FsuipcErrorText;
    ASSERT_EQ(result, IpcResult::Ok);
    t.sentBlocks.clear();
    t.sleeps.clear();
    t.sends = 0;
  }
};

TEST_F(FsuipcTest, OpenReadWriteProcessCloseRoundTrip) {
  c.FSUIPC_ResetHandles();
  ASSERT_TRUE(c.FSUIPC_Open(0, result));
  EXPECT_EQ(result, IpcResult::Ok);
  EXPECT_EQ(c.FsuipcErrorText, "");
  // The names are built from the process id in hex and a count.
  EXPECT_EQ(t.atomName, "FSASMLIB:IPC:1A2C:1");
  EXPECT_EQ(t.mappingName, "FSASMLIB:IPC:1A2C:1");
  // The atom 0xC001 is sign-extended to 32 bits, and the same value is later passed as the send's
  // wParam.
  EXPECT_EQ(c.Link().IpcAtom, static_cast<int32_t>(0xFFFFC001)) << "atom widened with its sign";
  EXPECT_EQ(c.FsuipcVersion, simpeer::kDefaultFsuipcVersion);
  // The peer's word is 0xFADE0007; after a successful check only 7 is kept.
  EXPECT_EQ(c.SimVersionWord, 7u) << "only the low 16 bits are kept";
  EXPECT_FALSE(c.IpcViaFs98Main);
  EXPECT_EQ(t.sleeps, std::vector<uint32_t>{100}) << "one exchange, one pause";

  // The handshake block: two reads and the 16-bit zero write.
  ASSERT_EQ(t.sentBlocks.size(), 1u);
  std::vector<Request> hs = Decode(t.sentBlocks[0]);
  ASSERT_EQ(hs.size(), 3u);
  EXPECT_EQ(hs[0].id, 1u);
  EXPECT_EQ(hs[0].offset, 0x3304u);
  EXPECT_EQ(hs[0].size, 4u);
  EXPECT_NE(hs[0].destination, 0u);
  EXPECT_EQ(hs[0].data, Bytes(0, 4)) << "read data zeroed before sending";
  EXPECT_EQ(hs[1].offset, 0x3308u);
  EXPECT_NE(hs[1].destination, hs[0].destination);
  EXPECT_EQ(hs[2], (Request{2, 0x330A, 2, 0, Bytes(0, 2)}));
  // Two reads of 16 + 4, a write of 12 + 2 and a 4-byte terminator make 58.
  EXPECT_EQ(t.sentBlocks[0].size(), 16 + 4 + 16 + 4 + 12 + 2 + 4u);

  // The 8-byte read at 0x0560 spans both words and must arrive in little-endian byte order.
  t.peer.PokeU32(0x0560, 0x12345678);
  t.peer.PokeU32(0x0564, 0x9ABCDEF0);
  const uint32_t written = 0xCAFEBABE;
  uint8_t answer[8] = {};
  uint32_t untouched = 0x11111111;
  EXPECT_TRUE(c.FSUIPC_Write(0x0330, 4, &written, result));
  EXPECT_TRUE(c.FSUIPC_Read(0x0560, 8, answer, result));
  EXPECT_TRUE(c.FSUIPC_Read(0x0564, 4, nullptr, result)) << "no destination: sent, not copied";
  // Reading 0x0330 in the same batch returns the value just written, so the peer applies requests
  // in order.
  EXPECT_TRUE(c.FSUIPC_Read(0x0330, 4, &untouched, result));
  ASSERT_TRUE(c.FSUIPC_Process(result));
  EXPECT_EQ(result, IpcResult::Ok);

  std::vector<Request> batch = Decode(t.sentBlocks.at(1));
  ASSERT_EQ(batch.size(), 4u);
  EXPECT_EQ(batch[0], (Request{2, 0x0330, 4, 0, Bytes(0xCAFEBABE, 4)}));
  EXPECT_EQ(batch[1].id, 1u);
  EXPECT_EQ(batch[1].offset, 0x0560u);
  EXPECT_EQ(batch[1].size, 8u);
  EXPECT_EQ(batch[1].data, Bytes(0, 8));
  EXPECT_EQ(batch[2].destination, 0u);
  EXPECT_EQ(t.peer.PeekU32(0x0330), 0xCAFEBABEu);
  EXPECT_EQ(std::memcmp(answer, "\x78\x56\x34\x12\xF0\xDE\xBC\x9A", 8), 0);
  EXPECT_EQ(untouched, 0xCAFEBABEu) << "write before read in the same batch";
  EXPECT_EQ(c.Link().NextFree, c.Link().ViewBase) << "next batch starts at the block start";
  EXPECT_EQ(t.wParams.back(), static_cast<int32_t>(0xFFFFC001));
  // Each processing send waits up to 2000 ms.
  EXPECT_EQ(t.timeouts.back(), 2000u);

  c.FSUIPC_Close();
  EXPECT_FALSE(c.IsOpen());
  EXPECT_EQ(t.liveAtoms, 0);
  EXPECT_EQ(t.liveMappings, 0);
  EXPECT_EQ(t.liveViews, 0);
  // A second close must not release anything again.
  c.FSUIPC_Close();  // repeatable, releases nothing twice
  EXPECT_EQ(t.liveAtoms, 0);
  EXPECT_FALSE(c.FSUIPC_Process(result));
  EXPECT_EQ(result, IpcResult::NotOpen);
  EXPECT_FALSE(c.FSUIPC_Read(0x3304, 4, &untouched, result));
  EXPECT_EQ(result, IpcResult::NotOpen);
  EXPECT_FALSE(c.FSUIPC_Write(0x3304, 4, &written, result));
  EXPECT_EQ(result, IpcResult::NotOpen);

  // The handshake's zero write at 0x330A leaves the peer's client library version at 0, and a
  // later open after resetting the handles still passes the version check.
  EXPECT_EQ(t.peer.ClientLibraryVersion(), 0);
  c.FSUIPC_ResetHandles();
  EXPECT_TRUE(c.FSUIPC_Open(0, result)) << "the 0x330A write leaves the version words intact";
}

// One open failure: a transport setup step, the requested simulator, and the expected code, error
// text and FS98MAIN flag.
struct OpenCase {
  const char* name;
  std::function<void(FakeTransport&)> setup;
  int32_t requested;
  IpcResult result;
  const char* text;
  bool fs98;
};

TEST_F(FsuipcTest, OpenFailuresGiveTheirCodeAndReleaseEverything) {
  // Every case uses a fresh transport and client, and must leave no atom, mapping or view behind.
  const OpenCase cases[] = {
      {"no server window", [](FakeTransport& t) { t.uipcWindow = 0; }, 0, IpcResult::NoServer,
       " Msg #2", false},
      {"message not registered", [](FakeTransport& t) { t.message = 0; }, 0,
       IpcResult::RegisterMessageFailed, " Msg #3", false},
      {"atom not created", [](FakeTransport& t) { t.atom = 0; }, 0, IpcResult::AtomFailed,
       " Msg #4", false},
      {"mapping not created", [](FakeTransport& t) { t.mapping = {0, false}; }, 0,
       IpcResult::MappingFailed, " Msg #5", false},
      {"mapping already existed", [](FakeTransport& t) { t.mapping = {0x55, true}; }, 0,
       IpcResult::MappingFailed, " Msg #5", false},
      {"view not mapped", [](FakeTransport& t) { t.viewFails = true; }, 0, IpcResult::ViewFailed,
       " Msg #6", false},
      {"old FSUIPC under UIPCMAIN",
       [](FakeTransport& t) { t.peer.PokeU32(0x3304, 0x19980004); }, 0,
       IpcResult::VersionCheckFailed, " Msg #11", false},
      {"old FSUIPC under FS98MAIN only",
       [](FakeTransport& t) {
         t.uipcWindow = 0;
         t.fs98Window = 0x200;
         t.peer.PokeU32(0x3304, 0x19980004);
       },
       0, IpcResult::VersionCheckFailedFs98, " Msg #11", true},
      {"negative version fails the signed compare",
       [](FakeTransport& t) { t.peer.PokeU32(0x3304, 0x80000000); }, 0,
       IpcResult::VersionCheckFailed, " Msg #11", false},
      {"simulator word without FADE",
       [](FakeTransport& t) { t.peer.PokeU32(0x3308, 0xFADF0007); }, 0,
       IpcResult::VersionCheckFailed, " Msg #11", false},
      {"other simulator requested", [](FakeTransport&) {}, 8, IpcResult::WrongSimulator,
       " Msg #12", false},
      {"handshake send times out",
       [](FakeTransport& t) { t.scripted.assign(11, SendResult{false, 0, 0}); }, 0,
       IpcResult::SendTimedOut, " Msg #10", false},
      {"handshake answered with 0",
       [](FakeTransport& t) { t.scripted.assign(1, SendResult{true, 0, 0}); }, 0,
       IpcResult::BadAnswer, " Msg #10", false},
  };
  for (const OpenCase& tc : cases) {
    SCOPED_TRACE(tc.name);
    FakeTransport t;
    FsuipcClient c(t);
    tc.setup(t);
    IpcResult r = IpcResult::Ok;
    c.FSUIPC_ResetHandles();
    EXPECT_FALSE(c.FSUIPC_Open(tc.requested, r));
    EXPECT_EQ(r, tc.result);
    EXPECT_EQ(c.FsuipcErrorText, tc.text);
    EXPECT_EQ(c.IpcViaFs98Main, tc.fs98);
    EXPECT_FALSE(c.IsOpen());
    EXPECT_EQ(c.Link().IpcAtom, 0);
    EXPECT_EQ(t.liveAtoms, 0);
    EXPECT_EQ(t.liveMappings, 0);
    EXPECT_EQ(t.liveViews, 0);
  }
}

TEST_F(FsuipcTest, OpenAcceptsTheRequestedSimulatorAndFs98Main) {
  t.peer.PokeU32(0x3308, 0xFADE0008);
  t.uipcWindow = 0;
  t.fs98Window = 0x200;
  c.FSUIPC_ResetHandles();
  EXPECT_TRUE(c.FSUIPC_Open(8, result));
  EXPECT_EQ(result, IpcResult::Ok);
  EXPECT_TRUE(c.IpcViaFs98Main);
  EXPECT_EQ(c.SimVersionWord, 8u);
}

// A zero version is asked for five times with a 100 ms pause after each. The failed check then
// leaves the simulator word whole.
TEST_F(FsuipcTest, ZeroVersionIsAskedFiveTimesThenFails) {
  t.peer.PokeU32(0x3304, 0);
  c.FSUIPC_ResetHandles();
  EXPECT_FALSE(c.FSUIPC_Open(0, result));
  EXPECT_EQ(result, IpcResult::VersionCheckFailed);
  EXPECT_EQ(c.FsuipcErrorText, " Msg #11");
  EXPECT_EQ(t.sends, 5);
  EXPECT_EQ(t.sleeps, std::vector<uint32_t>(5, 100));
  EXPECT_EQ(c.SimVersionWord, 0xFADE0007u) << "kept whole when the check fails";
}

TEST_F(FsuipcTest, OpenWhileOpenKeepsTheLinkWorking) {
  OpenOk();
  const uint8_t* view = c.Link().ViewBase;
  // Opening again fails with AlreadyOpen but keeps the existing view usable.
  EXPECT_FALSE(c.FSUIPC_Open(0, result));
  EXPECT_EQ(result, IpcResult::AlreadyOpen);
  EXPECT_EQ(c.FsuipcErrorText, " Msg #1");
  EXPECT_EQ(c.Link().ViewBase, view);
  uint32_t v = 0;
  EXPECT_TRUE(c.FSUIPC_Read(0x3304, 4, &v, result));
  EXPECT_TRUE(c.FSUIPC_Process(result));
  EXPECT_EQ(v, static_cast<uint32_t>(simpeer::kDefaultFsuipcVersion));
}

struct ProcessCase {
  const char* name;
  std::vector<SendResult> sends;
  bool ok;
  IpcResult result;
  int sendCount;
};

TEST_F(FsuipcTest, ProcessSendOutcomes) {
  // The last field is the system error code; a failed send with 0 is a timeout, and one with a
  // nonzero code is an error.
  const SendResult timeout{false, 0, 0}, error{false, 0, 1460};
  const ProcessCase cases[] = {
      {"every send times out", std::vector<SendResult>(11, timeout), false,
       IpcResult::SendTimedOut, 11},
      {"every send fails with an error", std::vector<SendResult>(11, error), false,
       IpcResult::SendFailed, 11},
      {"answer other than 1", {SendResult{true, 2, 0}}, false, IpcResult::BadAnswer, 1},
      {"third send gets through", {timeout, error}, true, IpcResult::Ok, 3},
      {"eleventh send gets through", std::vector<SendResult>(10, timeout), true, IpcResult::Ok,
       11},
  };
  for (const ProcessCase& tc : cases) {
    SCOPED_TRACE(tc.name);
    OpenOk();
    t.scripted = tc.sends;
    uint32_t v = 0;
    ASSERT_TRUE(c.FSUIPC_Read(0x3304, 4, &v, result));
    EXPECT_EQ(c.FSUIPC_Process(result), tc.ok);
    EXPECT_EQ(result, tc.result);
    EXPECT_EQ(t.sends, tc.sendCount);
    // One 100 ms pause comes between consecutive sends, so three sends give two pauses.
    EXPECT_EQ(t.sleeps, std::vector<uint32_t>(tc.sendCount - 1, 100));
    // A failed batch leaves the destination untouched.
    EXPECT_EQ(v, tc.ok ? static_cast<uint32_t>(simpeer::kDefaultFsuipcVersion) : 0u);
    EXPECT_EQ(c.Link().NextFree, c.Link().ViewBase) << "queue empty whatever the outcome";
    c.FSUIPC_Close();
  }
}

TEST_F(FsuipcTest, ProcessOnAnEmptyQueueSendsNothing) {
  OpenOk();
  EXPECT_FALSE(c.FSUIPC_Process(result));
  EXPECT_EQ(result, IpcResult::NothingQueued);
  EXPECT_EQ(t.sends, 0);
}

// The block holds at most 32512 bytes. A read uses its 16-byte header plus data plus the 4-byte
// terminator, so 32492 data bytes fit. A write uses 12 + 4, so 32496 fit. One byte more gives
// NoRoom.
TEST_F(FsuipcTest, RequestsFillAtMost32512BytesWithTheTerminator) {
  OpenOk();
  std::vector<uint8_t> big(kIpcBlockSize);
  const uint8_t* start = c.Link().NextFree;
  result = IpcResult::Ok;
  EXPECT_FALSE(c.FSUIPC_Read(0, 32512 - 20 + 1, big.data(), result));
  EXPECT_EQ(result, IpcResult::NoRoom);
  EXPECT_FALSE(c.FSUIPC_Write(0, 32512 - 16 + 1, big.data(), result));
  EXPECT_EQ(result, IpcResult::NoRoom);
  // 0xFFFFFFF8 + 20 would wrap to 12 in 32 bits, so the room check must not overflow.
  EXPECT_FALSE(c.FSUIPC_Read(0, 0xFFFFFFF8u, big.data(), result)) << "no 32-bit wrap";
  EXPECT_EQ(c.Link().NextFree, start) << "a refused request writes nothing";

  EXPECT_TRUE(c.FSUIPC_Read(0, 32512 - 20, big.data(), result));
  // After a full-size read, even an empty write needs 16 more bytes than are left.
  EXPECT_FALSE(c.FSUIPC_Write(0, 0, big.data(), result)) << "block is full";
  EXPECT_TRUE(c.FSUIPC_Process(result));
  EXPECT_EQ(t.sentBlocks.back().size(), 32512u);

  EXPECT_TRUE(c.FSUIPC_Write(0, 32512 - 16, big.data(), result));
  EXPECT_TRUE(c.FSUIPC_Process(result));
  EXPECT_EQ(t.sentBlocks.back().size(), 32512u);
}

TEST_F(FsuipcTest, AnswerWalkStopsAtUnknownIdsAndStaysInBounds) {
  OpenOk();
  uint32_t first = 0, second = 0;
  t.peer.PokeU32(0x100, 0xAAAA5555);
  // The server turns the second request into an unknown id: the first answer stays delivered.
  t.mangleAnswer = [](std::span<uint8_t> b) { b[20] = 7; };
  ASSERT_TRUE(c.FSUIPC_Read(0x100, 4, &first, result));
  ASSERT_TRUE(c.FSUIPC_Read(0x100, 4, &second, result));
  EXPECT_FALSE(c.FSUIPC_Process(result));
  EXPECT_EQ(first, 0xAAAA5555u);
  EXPECT_EQ(second, 0u);

  // A server that enlarges a read's size cannot write past the caller's destination.
  struct {
    uint32_t value = 0, guard = 0x600DF00D;
  } dest;
  // Byte 8 is the first read's size: 8 instead of 4. Only the 4 bytes asked for are copied, and
  // the next header is then misread.
  t.mangleAnswer = [](std::span<uint8_t> b) { b[8] = 8; };
  ASSERT_TRUE(c.FSUIPC_Read(0x100, 4, &dest.value, result));
  EXPECT_FALSE(c.FSUIPC_Process(result)) << "the walk lost its place";
  EXPECT_EQ(dest.value, 0xAAAA5555u);
  EXPECT_EQ(dest.guard, 0x600DF00Du);

  // Byte 10 is the size's third byte, which makes the size 0x100004.
  t.mangleAnswer = [](std::span<uint8_t> b) { b[10] = 0x10; };  // size far past the block
  ASSERT_TRUE(c.FSUIPC_Read(0x100, 4, &dest.value, result));
  EXPECT_FALSE(c.FSUIPC_Process(result));
  EXPECT_EQ(dest.guard, 0x600DF00Du);
}

// Every answer the walk cannot follow is a failure with a failure code, whatever the result
// variable held before.
TEST_F(FsuipcTest, UnreadableAnswersSetAFailureCode) {
  struct Case {
    const char* name;
    std::function<void(std::span<uint8_t>)> mangle;
  };
  // Byte 20 set to 2 turns the terminator into a write whose size, raised by byte 30, runs past
  // the block. The last case turns every 16 bytes into a zero-size read, so no zero id is left.
  const Case cases[] = {
      {"unknown request id", [](std::span<uint8_t> b) { b[0] = 7; }},
      {"read size past the block", [](std::span<uint8_t> b) { b[10] = 0x10; }},
      {"write size past the block", [](std::span<uint8_t> b) {
         b[20] = 2;
         b[30] = 0x10;
       }},
      {"no terminator anywhere", [](std::span<uint8_t> b) {
         for (size_t at = 0; at + 16 <= b.size(); at += 16) {
           b[at] = 1;
           std::memset(&b[at + 4], 0, 12);
         }
       }},
  };
  OpenOk();
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    t.mangleAnswer = tc.mangle;
    uint32_t v = 0;
    ASSERT_TRUE(c.FSUIPC_Read(0x100, 4, &v, result));
    // The result is reset to Ok first, so any failure code has to come from Process itself.
    result = IpcResult::Ok;
    EXPECT_FALSE(c.FSUIPC_Process(result));
    EXPECT_EQ(result, IpcResult::BadAnswer);
    // The next batch starts afresh.
    t.mangleAnswer = nullptr;
    ASSERT_TRUE(c.FSUIPC_Read(0x100, 4, &v, result));
    EXPECT_TRUE(c.FSUIPC_Process(result));
    EXPECT_EQ(result, IpcResult::Ok);
  }
}

TEST(SocketTransportTest, RoundTripThroughThePeerServer) {
  const std::string path = "/tmp/nvx-simlink-test-" + std::to_string(::getpid()) + ".sock";
  // This peer reports simulator 8, which is why the open below requests 8.
  simpeer::SimPeer peer(simpeer::kSimFsx);
  peer.PokeU32(0x0560, 0x01020304);
  SocketTransport transport(path);
  FsuipcClient c(transport);
  IpcResult result = IpcResult::NoServer;
  {
    simpeer::PeerServer server(peer, path);
    std::string error;
    ASSERT_TRUE(server.Listen(error)) << error;
    std::thread serverThread([&server] { server.Serve(); });

    c.FSUIPC_ResetHandles();
    EXPECT_TRUE(c.FSUIPC_Open(8, result));
    EXPECT_EQ(result, IpcResult::Ok);
    EXPECT_EQ(c.SimVersionWord, 8u);
    EXPECT_EQ(peer.ClientLibraryVersion(), 0);
    // The handshake must not alter the simulator word.
    EXPECT_EQ(peer.PeekU32(0x3308), 0xFADE0008u) << "version fields stay read-only";

    const uint16_t heading = 0x4321;
    uint32_t lat = 0;
    EXPECT_TRUE(c.FSUIPC_Write(0x07CC, 2, &heading, result));
    EXPECT_TRUE(c.FSUIPC_Read(0x0560, 4, &lat, result));
    EXPECT_TRUE(c.FSUIPC_Process(result));
    EXPECT_EQ(result, IpcResult::Ok);
    EXPECT_EQ(lat, 0x01020304u);
    EXPECT_EQ(peer.PeekU16(0x07CC), 0x4321u);

    server.Stop();
    serverThread.join();
  }
  // The peer is gone with its socket: the open link's sends fail with a system error.
  uint32_t v = 0;
  // A read can still be queued on the open link, but its send fails once the server is stopped.
  ASSERT_TRUE(c.FSUIPC_Read(0x3304, 4, &v, result));
  EXPECT_FALSE(c.FSUIPC_Process(result));
  EXPECT_EQ(result, IpcResult::SendFailed);
  c.FSUIPC_Close();
  c.FSUIPC_ResetHandles();
  // After the socket is gone, a new open finds no server.
  EXPECT_FALSE(c.FSUIPC_Open(0, result));
  EXPECT_EQ(result, IpcResult::NoServer);
}

}  // namespace
}  // namespace simlink
