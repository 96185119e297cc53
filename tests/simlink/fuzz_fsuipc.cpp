// Fuzz target of the simulator client's answer walk: after a normal opening, the server answers a
// batch of queued reads and writes with any block. The walk never steps or copies outside the block
// or a destination, and never throws. The stand-in peer's walk of request blocks is fed the same
// bytes, and so is its server, as the input stream of one client (simulator or control) arriving
// in two pieces.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "simlink/fsuipc.h"
#include "simlink/ipc_transport.h"
#include "tests/support/fuzz_seeds.h"
#include "tools/simpeer/control.h"
#include "tools/simpeer/peer.h"

namespace {

// Answers the opening through the stand-in peer, then the fuzzed batch with the fuzz bytes.
struct FuzzTransport : simlink::IpcTransport {
    simpeer::SimPeer peer;
    std::vector<uint8_t> view = std::vector<uint8_t>(simlink::kIpcBlockSize);
    const uint8_t* answer = nullptr;
    size_t answerSize = 0;
    uint32_t answerValue = 1;

    uintptr_t FindServer(std::string_view cls) override { return cls == "UIPCMAIN" ? 0x100 : 0; }
    void ForgetServer() override {}
    uint32_t RegisterMessage(std::string_view) override { return 0xC123; }
    uint32_t ProcessId() override { return 0x1A2C; }
    uint16_t AddAtom(std::string_view) override { return 0xC001; }
    void DeleteAtom(uint16_t) override {}
    simlink::MappingResult CreateMapping(std::string_view, uint32_t) override { return {0x55, false}; }
    uint8_t* MapView(uintptr_t) override { return view.data(); }
    void UnmapView(uint8_t*) override {}
    void CloseMapping(uintptr_t) override {}
    simlink::SendResult Send(uintptr_t, uint32_t, int32_t, std::span<uint8_t> block, size_t used,
                             uint32_t) override {
        if (!answer) return {true, peer.ProcessBlock(block.first(used)), 0};
        std::memcpy(block.data(), answer, std::min(answerSize, block.size()));
        return {true, answerValue, 0};
    }
    void Sleep(uint32_t) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The peer walks what a client sends.
    {
        simpeer::SimPeer peer;
        std::vector<uint8_t> block(data + 1, data + size);
        (void)peer.ProcessBlock(block);
        simpeer::PeerServer server(peer, "");
        server.control = [&](const std::string& line) {
            return simpeer::RunControlCommand(line, peer, server, nullptr);
        };
        const size_t split = std::min(block.size(), size_t{data[0]});
        const std::vector<std::vector<uint8_t>> pieces = {
            std::vector<uint8_t>(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(split)),
            std::vector<uint8_t>(block.begin() + static_cast<std::ptrdiff_t>(split), block.end())};
        bool dropped = false;
        (void)server.AnswerInput((data[0] & 1) != 0, pieces, dropped);
    }

    FuzzTransport transport;
    simlink::FsuipcClient client(transport);
    simlink::IpcResult result = simlink::IpcResult::Ok;
    if (!client.FSUIPC_Open(0, result)) std::abort(); // the peer always answers the opening

    // The first byte shapes the batch: destinations of several sizes, guarded on both sides.
    const uint8_t shape = data[0];
    struct Guarded {
        uint8_t before[8];
        uint8_t bytes[64];
        uint8_t after[8];
    };
    std::vector<Guarded> destinations(1 + shape % 4);
    for (Guarded& g : destinations) {
        std::memset(&g, 0xA5, sizeof g);
    }
    const uint32_t sizes[] = {1, 2, 4, 8, 64};
    for (size_t i = 0; i < destinations.size(); ++i) {
        const uint32_t n = sizes[(shape / 4 + i) % std::size(sizes)];
        client.FSUIPC_Read(0x0560 + static_cast<uint32_t>(8 * i), n, destinations[i].bytes, result);
    }
    if (shape & 0x80) {
        const uint32_t value = 0x12345678;
        client.FSUIPC_Write(0x0BC8, 4, &value, result);
    }
    transport.answer = data + 1;
    transport.answerSize = size - 1;
    transport.answerValue = (shape & 0x40) ? 0 : 1;
    (void)client.FSUIPC_Process(result);
    for (const Guarded& g : destinations)
        for (size_t k = 0; k < 8; ++k)
            if (g.before[k] != 0xA5 || g.after[k] != 0xA5) std::abort();
    return 0;
}

std::vector<std::string> NvxFuzzSeeds() {
    // Answer blocks as the server leaves them: a read of 4 bytes for token 1, a write, the end.
    auto u32 = [](uint32_t v) {
        std::string s(4, '\0');
        for (int i = 0; i < 4; ++i)
            s[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
        return s;
    };
    const std::string read4 = u32(1) + u32(0x0560) + u32(4) + u32(1) + u32(0xDEADBEEF);
    const std::string write4 = u32(2) + u32(0x0BC8) + u32(4) + u32(0x12345678);
    // The server's input: a class query and a request on the wire, split after 16 bytes; control lines.
    const std::string wire = u32(0) + u32(0) + u32(0) + u32(0xC0DE) + u32(0xC001) + u32(24) + read4 + u32(0);
    return {std::string(1, '\x00') + read4 + u32(0), std::string(1, '\x81') + read4 + write4 + u32(0),
            std::string(1, '\x05') + read4 + read4 + u32(0), std::string(1, '\x10') + wire,
            std::string(1, '\x03') + "state\npeek 0x3308 4\npoke 0x0560 01"};
}
