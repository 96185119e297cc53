// The program's client of the FSUIPC interprocess protocol: finds the server, sets up the named
// 32768-byte request block, queues read and write requests in it, hands it over with one blocking
// message and distributes the answers. The simulator value readers and the connection code call
// it on the main window's thread; nothing here shows a message, callers turn result codes into text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "simlink/ipc_transport.h"

namespace simlink {

enum class IpcResult : int32_t {
  Ok = 0,
  AlreadyOpen = 1,
  NoServer = 2,
  RegisterMessageFailed = 3,
  AtomFailed = 4,
  MappingFailed = 5,
  ViewFailed = 6,
  VersionCheckFailed = 7,
  WrongSimulator = 8,
  NotOpen = 9,
  NothingQueued = 10,
  SendTimedOut = 11,
  SendFailed = 12,
  BadAnswer = 13,
  VersionCheckFailedFs98 = 14,
  NoRoom = 15,
};

inline constexpr uint32_t kIpcBlockSize = 32768;
inline constexpr uint32_t kIpcMaxUsed = 32512;   // the last 256 bytes are never filled
inline constexpr uint32_t kIpcReadHeaderSize = 16;
inline constexpr uint32_t kIpcWriteHeaderSize = 12;
inline constexpr uint32_t kIpcReadId = 1;
inline constexpr uint32_t kIpcWriteId = 2;
inline constexpr uint32_t kIpcSendTimeoutMs = 2000;
inline constexpr int kIpcSendRetries = 10;
inline constexpr uint32_t kIpcRetryPauseMs = 100;
inline constexpr int kIpcHandshakeExchanges = 5;
inline constexpr uint32_t kOffsetFsuipcVersion = 0x3304;
inline constexpr uint32_t kOffsetSimVersion = 0x3308;
inline constexpr uint32_t kOffsetClientLibraryVersion = 0x330A;
inline constexpr int32_t kMinFsuipcVersion = 0x19980005;
inline constexpr uint32_t kSimVersionMagic = 0xFADE;
inline constexpr char kIpcMessageName[] = "FSASMLIB:IPC";

struct FsuipcLink {
  uintptr_t ServerWindow = 0;
  uint32_t IpcMessage = 0;
  int32_t IpcAtom = 0;       // 16-bit atom widened with its sign
  uintptr_t MappingHandle = 0;
  uint8_t* ViewBase = nullptr;
  uint8_t* NextFree = nullptr;
};

class FsuipcClient {
 public:
  explicit FsuipcClient(IpcTransport& transport) : transport_(transport) {}
  ~FsuipcClient() { FSUIPC_Close(); }
  FsuipcClient(const FsuipcClient&) = delete;
  FsuipcClient& operator=(const FsuipcClient&) = delete;

  void FSUIPC_ResetHandles();
  bool FSUIPC_Open(int32_t requestedVersion, IpcResult& result);
  bool FSUIPC_Read(uint32_t offset, uint32_t size, void* destination, IpcResult& result);
  bool FSUIPC_Write(uint32_t offset, uint32_t size, const void* source, IpcResult& result);
  bool FSUIPC_Process(IpcResult& result);
  void FSUIPC_Close();

  const FsuipcLink& Link() const { return link_; }
  bool IsOpen() const { return link_.ViewBase != nullptr; }

  int32_t FsuipcVersion = 0;
  uint32_t SimVersionWord = 0;
  uint16_t ClientLibraryVersion = 0;  // never assigned: the opening always writes 0
  bool IpcViaFs98Main = false;
  std::string FsuipcErrorText;

 private:
  // Builds the block name FSASMLIB:IPC:<pid hex>:1.
  std::string BlockName() const;
  bool FailOpen(const char* text, bool close);

  // The block's destination field is 32 bits: it carries a token (index + 1) into this table,
  // which also remembers how many bytes the caller's destination can take.
  struct Destination {
    void* address;
    uint32_t size;
  };

  IpcTransport& transport_;
  FsuipcLink link_;
  std::vector<Destination> destinations_;
};

}  // namespace simlink
