/*
 * Implements the request-block client over an IpcTransport. FSUIPC_Open locates the server window,
 * registers the message, adds the atom naming the block, then creates and maps the block. It
 * finishes with a version handshake through the same Read/Write/Process path it offers callers.
 * Read and Write append records at NextFree, and reads also register their destination in
 * destinations_. FSUIPC_Process terminates the queue, sends it, empties it and walks the answers
 * back into those destinations. FSUIPC_Close releases the handles; every operation reports NotOpen
 * while no view is mapped.
 */
#include "simlink/fsuipc.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/rt/binary.h"

namespace simlink {

// Forgets the handles and pending destinations without releasing them through the transport,
// unlike FSUIPC_Close.
void FsuipcClient::FSUIPC_ResetHandles() {
  link_ = FsuipcLink{};
  destinations_.clear();
}

std::string FsuipcClient::BlockName() const {
  // 24 bytes hold the 13-character prefix, up to 8 hex digits of a 32-bit process id, ":1" and the
  // terminator; snprintf truncates anything longer.
  char name[24];
  std::snprintf(name, sizeof name, "%s:%X:%X", kIpcMessageName, transport_.ProcessId(), 1u);
  return name;
}

// Returns false so that failure paths can return it directly.
bool FsuipcClient::FailOpen(const char* text, bool close) {
  if (close) FSUIPC_Close();
  FsuipcErrorText = text;
  return false;
}

bool FsuipcClient::FSUIPC_Open(int32_t requestedVersion, IpcResult& result) {
  // The version fields are cleared first, so a failed open leaves them zero.
  FsuipcErrorText.clear();
  IpcViaFs98Main = false;
  FsuipcVersion = 0;
  SimVersionWord = 0;

  // No close here: a second open must leave the live connection intact.
  if (link_.ViewBase != nullptr) {
    result = IpcResult::AlreadyOpen;
    return FailOpen(" Msg #1", /*close=*/false);
  }

  link_.ServerWindow = transport_.FindServer("UIPCMAIN");
  if (link_.ServerWindow == 0) {
    link_.ServerWindow = transport_.FindServer("FS98MAIN");
    if (link_.ServerWindow != 0) IpcViaFs98Main = true;
  }
  if (link_.ServerWindow == 0) {
    result = IpcResult::NoServer;
    return FailOpen(" Msg #2", false);
  }

  link_.IpcMessage = transport_.RegisterMessage(kIpcMessageName);
  if (link_.IpcMessage == 0) {
    result = IpcResult::RegisterMessageFailed;
    return FailOpen(" Msg #3", false);
  }

  const std::string name = BlockName();
  link_.IpcAtom = static_cast<int16_t>(transport_.AddAtom(name));
  if (link_.IpcAtom == 0) {
    result = IpcResult::AtomFailed;
    return FailOpen(" Msg #4", true);
  }

  MappingResult mapping = transport_.CreateMapping(name, kIpcBlockSize);
  // An existing mapping still hands back a handle that must be closed.
  link_.MappingHandle = mapping.handle;
  // A block that already exists is refused.
  if (mapping.handle == 0 || mapping.alreadyExisted) {
    result = IpcResult::MappingFailed;
    return FailOpen(" Msg #5", true);
  }

  link_.ViewBase = transport_.MapView(link_.MappingHandle);
  if (link_.ViewBase == nullptr) {
    result = IpcResult::ViewFailed;
    return FailOpen(" Msg #6", true);
  }
  link_.NextFree = link_.ViewBase;

  // Up to 5 exchanges, 100 ms apart, run until both version words are non-zero; the library
  // version write is fatal only in the first exchange.
  for (int exchange = 0;
       exchange < kIpcHandshakeExchanges && (FsuipcVersion == 0 || SimVersionWord == 0);
       ++exchange) {
    if (!FSUIPC_Read(kOffsetFsuipcVersion, 4, &FsuipcVersion, result))
      return FailOpen(" Msg #7", true);
    if (!FSUIPC_Read(kOffsetSimVersion, 4, &SimVersionWord, result))
      return FailOpen(" Msg #8", true);
    if (!FSUIPC_Write(kOffsetClientLibraryVersion, 2, &ClientLibraryVersion, result) &&
        exchange == 0)
      return FailOpen(" Msg #9", true);
    if (!FSUIPC_Process(result)) return FailOpen(" Msg #10", true);
    transport_.Sleep(kIpcRetryPauseMs);
  }

  // The high half of the simulator word must equal kSimVersionMagic; only its low half is kept as
  // the simulator version.
  if (FsuipcVersion < kMinFsuipcVersion || (SimVersionWord >> 16) != kSimVersionMagic) {
    result = IpcViaFs98Main ? IpcResult::VersionCheckFailedFs98 : IpcResult::VersionCheckFailed;
    return FailOpen(" Msg #11", true);
  }

  SimVersionWord &= 0xFFFF;
  // A requested version of 0 accepts any simulator.
  if (requestedVersion == 0 || static_cast<uint32_t>(requestedVersion) == SimVersionWord) {
    result = IpcResult::Ok;
    return true;
  }
  result = IpcResult::WrongSimulator;
  return FailOpen(" Msg #12", true);
}

bool FsuipcClient::FSUIPC_Read(uint32_t offset, uint32_t size, void* destination,
                               IpcResult& result) {
  if (link_.ViewBase == nullptr) {
    result = IpcResult::NotOpen;
    return false;
  }
  // 64-bit sum: a huge size must not wrap past the limit.
  const uint64_t used = static_cast<uint64_t>(link_.NextFree - link_.ViewBase);
  // Room is reserved for this record plus the 4-byte terminator that Process appends; e.g. an
  // empty queue and a 4-byte read need 4 + 16 + 4 = 24 of the 32512 bytes.
  if (used + 4 + (uint64_t{size} + kIpcReadHeaderSize) > kIpcMaxUsed) {
    result = IpcResult::NoRoom;
    return false;
  }
  uint32_t token = 0;
  // A null destination gets token 0, and Process then skips its answer.
  if (destination != nullptr) {
    destinations_.push_back({destination, size});
    token = static_cast<uint32_t>(destinations_.size());
  }
  uint8_t* p = link_.NextFree;
  rt::StoreU32LE(p, kIpcReadId);
  rt::StoreU32LE(p + 4, offset);
  rt::StoreU32LE(p + 8, size);
  rt::StoreU32LE(p + 12, token);
  // The record is id, offset, size and token, followed by size zeroed bytes for the server to
  // fill.
  std::memset(p + kIpcReadHeaderSize, 0, size);
  link_.NextFree = p + kIpcReadHeaderSize + size;
  result = IpcResult::Ok;
  return true;
}

bool FsuipcClient::FSUIPC_Write(uint32_t offset, uint32_t size, const void* source,
                                IpcResult& result) {
  if (link_.ViewBase == nullptr) {
    result = IpcResult::NotOpen;
    return false;
  }
  const uint64_t used = static_cast<uint64_t>(link_.NextFree - link_.ViewBase);
  if (used + 4 + (uint64_t{size} + kIpcWriteHeaderSize) > kIpcMaxUsed) {
    result = IpcResult::NoRoom;
    return false;
  }
  uint8_t* p = link_.NextFree;
  rt::StoreU32LE(p, kIpcWriteId);
  rt::StoreU32LE(p + 4, offset);
  rt::StoreU32LE(p + 8, size);
  // The record is id, offset and size, followed by the data copied from source.
  if (size > 0) std::memcpy(p + kIpcWriteHeaderSize, source, size);
  link_.NextFree = p + kIpcWriteHeaderSize + size;
  result = IpcResult::Ok;
  return true;
}

bool FsuipcClient::FSUIPC_Process(IpcResult& result) {
  if (link_.ViewBase == nullptr) {
    result = IpcResult::NotOpen;
    return false;
  }
  if (link_.NextFree == link_.ViewBase) {
    result = IpcResult::NothingQueued;
    return false;
  }
  // A zero id word ends the queue, and usedBytes counts it.
  rt::StoreU32LE(link_.NextFree, 0);
  const size_t usedBytes = static_cast<size_t>(link_.NextFree - link_.ViewBase) + 4;
  // The queue is emptied before sending, so after a failed send the caller must queue its requests
  // again.
  link_.NextFree = link_.ViewBase;
  // The tokens of this batch die with it, whatever the outcome.
  std::vector<Destination> destinations;
  destinations.swap(destinations_);

  const std::span<uint8_t> block(link_.ViewBase, kIpcBlockSize);
  SendResult sent = transport_.Send(link_.ServerWindow, link_.IpcMessage, link_.IpcAtom, block,
                                    usedBytes, kIpcSendTimeoutMs);
  // Up to 11 attempts of 2000 ms each, 100 ms apart; a non-zero last error separates a failure
  // from a timeout.
  for (int retry = 0; !sent.sent && retry < kIpcSendRetries; ++retry) {
    transport_.Sleep(kIpcRetryPauseMs);
    sent = transport_.Send(link_.ServerWindow, link_.IpcMessage, link_.IpcAtom, block, usedBytes,
                           kIpcSendTimeoutMs);
  }
  if (!sent.sent) {
    result = sent.lastError != 0 ? IpcResult::SendFailed : IpcResult::SendTimedOut;
    return false;
  }
  if (sent.answer != 1) {
    result = IpcResult::BadAnswer;
    return false;
  }

  // The server may have rewritten sizes and tokens: every step stays inside the block, and a
  // copy never exceeds what the caller's destination was queued with. An answer the walk cannot
  // follow is reported as a bad answer, never as success.
  result = IpcResult::BadAnswer;
  size_t pos = 0;
  while (pos + 4 <= kIpcBlockSize) {
    const uint8_t* p = link_.ViewBase + pos;
    // Only the low 16 bits of the id word select the record type.
    switch (rt::LoadU32LE(p) & 0xFFFF) {
      case 0:
        result = IpcResult::Ok;
        return true;
      case kIpcReadId: {
        if (pos + kIpcReadHeaderSize > kIpcBlockSize) return false;
        const uint32_t size = rt::LoadU32LE(p + 8);
        const uint32_t token = rt::LoadU32LE(p + 12);
        if (size > kIpcBlockSize - pos - kIpcReadHeaderSize) return false;
        // Tokens outside the table and zero sizes are skipped; e.g. a 4-byte read at position 0
        // copies 4 bytes and moves on to position 20.
        if (token != 0 && size != 0 && token <= destinations.size()) {
          const Destination& d = destinations[token - 1];
          std::memcpy(d.address, p + kIpcReadHeaderSize, std::min(size, d.size));
        }
        pos += kIpcReadHeaderSize + size;
        break;
      }
      case kIpcWriteId: {
        if (pos + kIpcWriteHeaderSize > kIpcBlockSize) return false;
        const uint32_t size = rt::LoadU32LE(p + 8);
        if (size > kIpcBlockSize - pos - kIpcWriteHeaderSize) return false;
        pos += kIpcWriteHeaderSize + size;
        break;
      }
      default:
        return false;
    }
  }
  // Running off the block's end without a terminator counts as a bad answer.
  return false;
}

void FsuipcClient::FSUIPC_Close() {
  // A connection left open would be dropped by the simulator while idle and then be taken for
  // a missing server by the next opening.
  transport_.ForgetServer();
  link_.ServerWindow = 0;
  link_.IpcMessage = 0;
  link_.NextFree = nullptr;
  // Each release is guarded by a non-zero handle, so Close can run twice, after a failed open and
  // again from the destructor.
  if (link_.IpcAtom != 0) {
    transport_.DeleteAtom(static_cast<uint16_t>(link_.IpcAtom));
    link_.IpcAtom = 0;
  }
  if (link_.ViewBase != nullptr) {
    transport_.UnmapView(link_.ViewBase);
    link_.ViewBase = nullptr;
  }
  if (link_.MappingHandle != 0) {
    transport_.CloseMapping(link_.MappingHandle);
    link_.MappingHandle = 0;
  }
  destinations_.clear();
}

}  // namespace simlink
