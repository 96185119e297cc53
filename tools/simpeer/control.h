// The stand-in's control channel: one command per line, one answer line each. Lets tests and
// users look into and change the offset table, pause the flight and inject faults.
//   peek OFFSET SIZE            -> hex bytes
//   poke OFFSET HEXBYTES        -> ok
//   state                       -> the flight's phase, position and fuel, clients, exchanges
//   start                       the aircraft parked at the gate starts its take-off roll now
//   pause on|off
//   fault silent on|off         stop answering (requests are taken, never answered)
//   fault answer N|off          answer every exchange with N instead of 1
//   fault version zero|wrong|off
//   fault offset OFFSET|off     answer 0 to every exchange touching OFFSET
//   fault fs98 on|off           present the server only under the older window name
//   fault drop                  drop every client connection (they may reconnect)
//   fault close                 drop every client and stop listening (the simulator is gone)
//   fault reopen                listen again and accept reconnections; an error saying why when
//                               the socket path now holds anything but a stale socket (left as it is)
//   quit
// Offsets and N are decimal or 0x hexadecimal. `nvx-simpeer --ask PATH COMMAND` sends one command
// and prints its answer (AskControl).
#pragma once

#include <string>

#include "tools/simpeer/flight.h"
#include "tools/simpeer/peer.h"

namespace simpeer {

std::string RunControlCommand(const std::string& line, SimPeer& peer, PeerServer& server, Flight* flight);

// Sends one command line to the control socket at path and reads its answer line (without the
// line end), waiting at most timeoutMs in all, the connect included: a full listen queue, a peer
// that never answers or stops in the middle of its answer cost no more. False with a one-line
// reason in error otherwise.
bool AskControl(const std::string& path, const std::string& command, int timeoutMs, std::string& answer,
                std::string& error);

} // namespace simpeer
