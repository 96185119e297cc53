/*
 * Reads and writes simulator values through one lazily built client. Each getter makes one
 * read-and-process exchange, decodes the little-endian fields, scales them by fixed factors and
 * returns zero or its own failure value when the exchange fails. Link builds the client on first
 * use, over the socket or over a transport installed by SetLinkTransport, which drops the current
 * client. Traffic goes header first, then table: the Update functions read the slot count and
 * entry size into the globals. ReadTable then resizes the arrays and decodes the routes and
 * entries, and the Read functions label each slot and pass it to the map's draw calls.
 */
#include "simlink/sim_values.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "core/geodesy.h"
#include "core/text_utils.h"
#include "platform/rt/binary.h"
#include "platform/rt/numbers.h"
#include "platform/rt/text.h"
#include "render/map_target.h"
#include "render/traffic.h"

namespace simlink {

namespace {

// The default transport, created only when no other transport is installed.
std::unique_ptr<SocketTransport> g_socket;
// The transport the client is built on: either g_socket's object or a caller's object, which has
// to outlive the client.
IpcTransport* g_transport = nullptr;
std::unique_ptr<FsuipcClient> g_client;

// Nearest, halves to even; out-of-range values saturate (readers never raise).
int32_t Round32(double v) {
  // NaN and infinities give 0 instead of an undefined conversion.
  if (!std::isfinite(v)) return 0;
  // nearbyint follows the current rounding mode, which is nearest-even by default: 2.5 gives 2 and
  // 3.5 gives 4.
  const double r = std::nearbyint(v);
  if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}
// Clamps and then truncates toward zero without rounding: 12.9 gives 12 and 40000 gives 32767.
int16_t Sat16(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0));
}
// Rounds before saturating: 12.5 gives 12 and 12.6 gives 13.
int16_t Round16(double v) { return Sat16(std::nearbyint(v)); }

// One read of size bytes processed at once; false on any failure.
bool ReadBytes(uint32_t offset, void* dest, uint32_t size) {
  IpcResult r = IpcResult::Ok;
  FsuipcClient& c = Link();
  // The read is only queued here; FSUIPC_Process carries out the exchange, and its result decides
  // success.
  if (!c.FSUIPC_Read(offset, size, dest, r)) return false;
  return c.FSUIPC_Process(r);
}
bool WriteBytes(uint32_t offset, const void* src, uint32_t size) {
  IpcResult r = IpcResult::Ok;
  FsuipcClient& c = Link();
  if (!c.FSUIPC_Write(offset, size, src, r)) return false;
  return c.FSUIPC_Process(r);
}
template <class T>
T ReadLE(uint32_t offset, T failure) {
  uint8_t b[sizeof(T)] = {};
  if (!ReadBytes(offset, b, sizeof(T))) return failure;
  uint64_t v = 0;
  for (size_t i = 0; i < sizeof(T); ++i) v |= uint64_t{b[i]} << (8 * i);
  return static_cast<T>(v);
}
template <class T>
void WriteLE(uint32_t offset, T value) {
  // Negative values sign-extend in the 64-bit cast, so -2 as int16_t writes FE FF. The exchange
  // result is discarded.
  uint8_t b[sizeof(T)];
  for (size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
  WriteBytes(offset, b, sizeof(T));
}
int32_t I32(const uint8_t* p) { return static_cast<int32_t>(rt::LoadU32LE(p)); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Digits of a text packed one per nibble, the first digit highest.
uint16_t PackDigits(std::string_view digits) {
  uint32_t w = 0;
  for (char ch : digits) w = (w << 4) | static_cast<uint32_t>((ch - '0') & 0xF);
  return static_cast<uint16_t>(w);
}

// Looks at most n bytes, so a field without a zero byte yields all n characters.
std::string TextUpToNul(const uint8_t* p, size_t n) {
  size_t len = 0;
  while (len < n && p[len] != 0) ++len;
  return std::string(reinterpret_cast<const char*>(p), len);
}
// Drops every byte that is not a letter or digit, wherever it is in the field, padding included.
std::string AlnumOnly(const uint8_t* p, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i)
    if (nvx::IsAlphaNumeric(p[i])) out += static_cast<char>(p[i]);
  return out;
}

void HideTcasLabel() {
  if (nvx::MapWindowView* v = nvx::MapView()) v->SetLabelVisible(nvx::MapLabel::lblTCAS, false);
}

}  // namespace

FsuipcClient& Link() {
  // Built on first use. After SetLinkTransport resets it, the next call builds a new client on the
  // transport installed at that time.
  if (!g_client) {
    if (g_transport == nullptr) {
      // With no installed transport, the socket is created once and then reused.
      if (!g_socket) g_socket = std::make_unique<SocketTransport>();
      g_transport = g_socket.get();
    }
    g_client = std::make_unique<FsuipcClient>(*g_transport);
  }
  return *g_client;
}

// The map's focus rule asks whether the link went through the simulator's main window. Installed
// with this file, so every program and test that has the client answers through it.
const bool kViaMainWindowInstalled = [] {
  // Calling the hook calls Link, so it builds the client if there is none yet.
  nvx::SimLinkViaMainWindow = [] { return Link().IpcViaFs98Main; };
  return true;
}();

void SetLinkTransport(IpcTransport* transport) {
  // The client is released first because it was built on the old transport and must not outlive
  // the socket it may refer to.
  g_client.reset();
  g_socket.reset();
  // With nullptr, the next Link falls back to a new socket.
  g_transport = transport;
}

int32_t AirborneTrafficSlots = 0;
int32_t AirborneTrafficEntrySize = 0;
rt::Table<TrafficEntry> AirborneTraffic;
rt::Table<TrafficRouteEntry> AirborneTrafficRoutes;
rt::Table<std::string> AirborneTrafficLabels;
int32_t GroundTrafficSlots = 0;
int32_t GroundTrafficEntrySize = 0;
rt::Table<TrafficEntry> GroundTraffic;
rt::Table<TrafficRouteEntry> GroundTrafficRoutes;
int16_t SimUnits = 0;
bool Airborne = false;

std::string TrafficEntry::CallSignText() const { return TextUpToNul(CallSign.data(), CallSign.size()); }

TrafficEntry DecodeTrafficEntry(std::span<const uint8_t> bytes) {
  uint8_t b[kTrafficEntrySize] = {};
  // Shorter input is zero-padded to 40 bytes: with a 32-byte slot, CallSign bytes from offset 32
  // on and Com1 read as zero.
  std::memcpy(b, bytes.data(), std::min<size_t>(bytes.size(), kTrafficEntrySize));
  TrafficEntry e;
  e.Id = rt::LoadU32LE(b);
  e.Lat = std::bit_cast<float>(rt::LoadU32LE(b + 4));
  e.Lon = std::bit_cast<float>(rt::LoadU32LE(b + 8));
  e.Altitude = std::bit_cast<float>(rt::LoadU32LE(b + 12));
  // Heading keeps its sign, while Speed and Com1 stay unsigned; bytes 20..21 are not decoded.
  e.Heading = static_cast<int16_t>(U16(b + 16));
  e.Speed = U16(b + 18);
  std::memcpy(e.CallSign.data(), b + 22, 16);
  e.Com1 = U16(b + 38);
  return e;
}

std::string TrafficRouteEntry::DepartureCode() const { return TextUpToNul(Bytes.data() + 8, 4); }
std::string TrafficRouteEntry::DestinationCode() const { return TextUpToNul(Bytes.data() + 12, 4); }
std::string TrafficRouteEntry::DepartureLabel() const { return AlnumOnly(Bytes.data() + 8, 4); }
std::string TrafficRouteEntry::DestinationLabel() const { return AlnumOnly(Bytes.data() + 12, 4); }

float DecodeBcdFrequency(uint16_t word) {
  static const char kHex[] = "0123456789ABCDEF";
  // Each nibble becomes one hex character, so 0x1810 gives the text 1810.
  char text[5] = {kHex[word >> 12], kHex[(word >> 8) & 0xF], kHex[(word >> 4) & 0xF], kHex[word & 0xF], 0};
  // 1810 / 100 + 100 = 118.1: the word holds the MHz digits without the leading 1.
  return static_cast<float>(rt::Val(text) / 100 + 100);
}

uint16_t EncodeComFrequency(float mhz) {
  const float digits = (mhz - 100.0f) * 100.0f;
  // 118.10 gives 1810, or 1809.99 in float, which the four-digit format rounds back to 1810; that
  // becomes 0x1810. Only the first four characters are packed.
  const std::string text = rt::Format(digits, "0000");
  return PackDigits(std::string_view(text).substr(0, 4));
}

std::array<uint16_t, 2> EncodeAdfFrequency(float khz) {
  const std::string text = rt::Format(khz, "0000.0");
  if (text.size() != 6) return {0, 0};  // outside the radio's range
  // The second word holds the thousands digit and the tenths digit, two digits each: 1350.5 gives
  // "0105", which packs to 0x0105. The first word packs digits 1..3, here "350", giving 0x0350.
  const std::string low = rt::Format(text[0] - '0', "00") + rt::Format(text[5] - '0', "00");
  return {PackDigits(std::string_view(text).substr(1, 3)), PackDigits(low)};
}

int16_t EncodeApHeading(int32_t headingDeg) {
  // Headings of 180 and above become negative so that the scaled value fits int16: 270 gives -90
  // and -16384, while 90 gives 16384.
  if (headingDeg >= 180) headingDeg -= 360;
  return Round16(headingDeg * 182.045);
}

std::string TrafficAltitudeLabel(float altitudeFt) {
  // The +1 lifts values just below a hundred: 34999 gives 35000 / 100, so FL350. Below 10000 the
  // feet are only floored, so 9999.7 gives 9999.
  if (altitudeFt >= 10000) return "FL" + std::to_string(static_cast<int64_t>(std::floor((altitudeFt + 1) / 100)));
  return std::to_string(static_cast<int64_t>(std::floor(altitudeFt)));
}

SimTime GetSimTime() {
  uint8_t b[5] = {};
  // A failed read gives all-zero time fields.
  if (!ReadBytes(0x0238, b, 5)) return {};
  return SimTime{b[0], b[1], b[2], b[3], b[4]};
}

nvx::SimPosition GetSimPosition() {
  nvx::SimPosition p;
  uint8_t units[2] = {};
  // Read first because the altitude below depends on it; if the read fails, SimUnits keeps its
  // earlier value.
  if (ReadBytes(0x0C18, units, 2)) SimUnits = static_cast<int16_t>(U16(units));
  uint8_t block[36] = {};
  // If this read fails, the position fields keep their zero defaults.
  if (ReadBytes(0x0560, block, 36)) {
    p.Lat = static_cast<float>(I32(block + 4) / 111130.556);
    p.Lon = static_cast<float>(I32(block + 12) / 11930464.71);
    p.Altitude = Round32(I32(block + 20) * 3.2809);
    p.Pitch = static_cast<float>(I32(block + 24) * 8.4e-8);
    p.Bank = static_cast<float>(I32(block + 28) * 8.4e-8);
    p.Heading = nvx::NormalizeHeading(static_cast<float>(I32(block + 32) / 11930464.71));
  }
  uint8_t alt[4] = {};
  // When readable, this altitude replaces the one from the block: with SimUnits 2 a value of 1000
  // gives 3281, and with SimUnits below 2 the value is used as is.
  if (ReadBytes(0x3324, alt, 4)) {
    const int32_t a = I32(alt);
    p.Altitude = SimUnits >= 2 ? Round32(a * 3.2809) : a;
  }
  uint8_t ground[2] = {};
  // An unreadable on-ground word counts as 0, so the aircraft is then taken as airborne.
  const int16_t onGround = ReadBytes(0x0366, ground, 2) ? static_cast<int16_t>(U16(ground)) : 0;
  Airborne = onGround == 0;
  return p;
}

bool SetSimPosition(float lat, float lon) {
  const double latUnits = lat / (90.0 / 4.2957189152768e16);
  const double lonUnits = lon * 18446744073709551616.0 / 360.0;
  // Only the high 32 bits of each coordinate are sent; the low words at 0x0560 and 0x0568 are
  // written as zero.
  const int32_t latHigh = Round32(latUnits / 4294967296.0);
  const int32_t lonHigh = Round32(lonUnits / 4294967296.0);
  const int32_t words[4][2] = {{0x0560, 0}, {0x0564, latHigh}, {0x0568, 0}, {0x056C, lonHigh}};
  bool ok = false;
  for (const auto& w : words) {
    uint8_t b[4];
    rt::StoreU32LE(b, static_cast<uint32_t>(w[1]));
    // The return value reflects only the last of the four writes.
    ok = WriteBytes(static_cast<uint32_t>(w[0]), b, 4);
  }
  return ok;
}

// The failure values are 0 for paused and in-menu, and kLostLinkVersion (99) for the version.
int16_t GetSimPaused() { return ReadLE<int16_t>(0x0264, 0); }
uint8_t GetSimInMenu() { return ReadLE<uint8_t>(0x3365, 0); }
uint16_t GetSimVersion() { return ReadLE<uint16_t>(0x3308, kLostLinkVersion); }

SimSpeeds GetSimSpeeds() {
  uint8_t b[20] = {};
  if (!ReadBytes(0x02B4, b, 20)) return {};
  SimSpeeds s;
  // The raw value is divided by 65536, multiplied by 3.6 and divided by 1.852, all in float: 100 x
  // 65536 gives 100, then 360, then 194.38, rounded to 194 kn.
  float gs = static_cast<float>(I32(b) / 65536.0);
  gs = gs * 3.6f;
  gs = gs / 1.852f;
  s.GroundSpeed = Round32(gs);
  // Divided by 128: 12800 gives 100 kn.
  s.Tas = Round32(I32(b + 4) / 128.0);
  s.Ias = Round32(I32(b + 8) / 128.0);
  s.Fourth = Round32(static_cast<float>(I32(b + 12)));
  // Same scaling as the vertical speed below.
  s.Fifth = Round32(I32(b + 16) * 196.8504 / 256);
  return s;
}

int32_t GetVerticalSpeed() {
  uint8_t b[4] = {};
  if (!ReadBytes(0x02C8, b, 4)) return 0;
  // raw x 196.8504 / 256: 256 gives 196.85, rounded to 197 ft/min. A failed read gives 0.
  return Round32(I32(b) * 196.8504 / 256);
}

AtcIdentity GetAtcIdentity() {
  uint8_t b[72] = {};
  AtcIdentity id;
  // On failure every field is filled with NULs to its full width, so callers always get 12, 12, 24
  // and 24 characters.
  if (!ReadBytes(0x3130, b, 72)) {
    id.FlightNumber.assign(12, '\0');
    id.TailNumber.assign(12, '\0');
    id.Airline.assign(24, '\0');
    id.Aircraft.assign(24, '\0');
    return id;
  }
  auto field = [&](int at, size_t n) {
    std::string t = TextUpToNul(b + at, n);
    // The text ends at its first zero byte and is padded with spaces back to the field width.
    t.resize(n, ' ');
    return t;
  };
  id.FlightNumber = field(0, 12);
  id.TailNumber = field(12, 12);
  id.Airline = field(24, 24);
  id.Aircraft = field(48, 24);
  return id;
}

AmbientWind GetAmbientWind() {
  uint8_t b[4] = {};
  if (!ReadBytes(0x0E90, b, 4)) return {};
  AmbientWind w;
  // The unsigned speed word is saturated at 32767.
  w.Speed = Sat16(U16(b));
  // A signed word times 360/65536: 16384 gives 90 degrees, which is rounded after
  // NormalizeHeading.
  const float dir = nvx::NormalizeHeading(static_cast<float>(static_cast<int16_t>(U16(b + 2)) * 0.005493164));
  w.Direction = Round16(dir);
  return w;
}

// A signed word times 360/65536: -1024 gives -5.625 degrees. A failed read gives 0.
float GetSimMagVar() { return static_cast<float>(ReadLE<int16_t>(0x02A0, 0) * 360.0 / 65536.0); }

int32_t GetGroundAltitude() {
  uint8_t b[4] = {};
  if (!ReadBytes(0x0020, b, 4)) return 0;
  // raw / 256 x 3.2809: 256000 gives 1000, then 3281 ft.
  return Round32(I32(b) / 256.0 * 3.2809);
}

float GetCom1Frequency() {
  uint8_t b[2] = {};
  if (!ReadBytes(0x034E, b, 2)) return 0;
  // A failed read gives 0, not a decoded frequency.
  return DecodeBcdFrequency(U16(b));
}

int32_t GetFuelTotal() {
  uint8_t b[56] = {};
  if (!ReadBytes(0x0B74, b, 56)) return 0;
  double sum = 0;
  for (int tank = 0; tank < 7; ++tank) {
    // Seven tanks of eight bytes each; for each, the first int divided by 8388608 is multiplied by
    // the second, so 8388608 and 500 give 500. Each product is narrowed to float before it is
    // summed.
    const float part = static_cast<float>(I32(b + 8 * tank) / 8388608.0 * I32(b + 8 * tank + 4));
    sum += part;
  }
  return Round32(sum);
}

int32_t GetApAltitude() {
  // A failed exchange leaves the zeroed destination: 0 ft.
  uint8_t b[4] = {};
  ReadBytes(0x07D4, b, 4);
  // raw / 65536 x 3.2809: 3048 x 65536 gives 3048, then 10000 ft.
  return Round32(I32(b) / 65536.0 * 3.2809);
}
int32_t GetApAltitudeLock() { return ReadLE<int32_t>(0x07D0, 0); }

// The setters never report failure, since WriteLE drops the exchange result.
void SetApMaster(int32_t value) { WriteLE<int32_t>(0x07BC, value); }
void SetApHeadingLock(int32_t value) { WriteLE<int32_t>(0x07C8, value); }
void SetApHeading(int32_t headingDeg) { WriteLE<int16_t>(0x07CC, EncodeApHeading(headingDeg)); }
// NAV1 and COM1 use the same packed-digit encoding.
void SetNav1Frequency(float mhz) { WriteLE<uint16_t>(0x0350, EncodeComFrequency(mhz)); }
void SetCom1Frequency(float mhz) { WriteLE<uint16_t>(0x034E, EncodeComFrequency(mhz)); }
void SetAdfFrequency(float khz) {
  const auto words = EncodeAdfFrequency(khz);
  WriteLE<uint16_t>(0x034C, words[0]);
  WriteLE<uint16_t>(0x0356, words[1]);
}

int16_t GetSurfaceWindSpeed() { return ReadLE<int16_t>(0x04D8, 0); }
int16_t GetSurfaceWindDirection() {
  uint8_t b[2] = {};
  if (!ReadBytes(0x04DA, b, 2)) return 0;
  // A signed word times 360/65536; negative results get 360 added and the result is floored, so
  // -16384 gives 270.
  double d = static_cast<int16_t>(U16(b)) * 0.0054931640625;
  if (d < 0) d += 360;
  return Sat16(std::floor(d));
}
float GetVisibility() {
  uint8_t b[2] = {};
  if (!ReadBytes(0x0E8A, b, 2)) return 0;
  // Hundredths: 1000 gives 10.0.
  return static_cast<float>(static_cast<int16_t>(U16(b)) / 100.0);
}
namespace {
int16_t Celsius(uint32_t offset) {
  uint8_t b[2] = {};
  if (!ReadBytes(offset, b, 2)) return 0;
  // Signed 1/256 degrees, rounded half up: 1408 gives 5.5 and then 6, while -128 gives 0.
  return Sat16(std::floor(static_cast<int16_t>(U16(b)) / 256.0 + 0.5));
}
int32_t CloudBase(uint32_t offset) {
  uint8_t b[2] = {};
  if (!ReadBytes(offset, b, 2)) return 0;
  // Floored after scaling, so negative values move down: -1 gives -4.
  return static_cast<int32_t>(std::floor(static_cast<int16_t>(U16(b)) * 3.2809));
}
}  // namespace
int16_t GetAmbientTemperature() { return Celsius(0x0E8C); }
int16_t GetSurfaceTemperature() { return Celsius(0x0EC0); }
int16_t GetDewPoint() { return Celsius(0x04C8); }
int16_t GetQnh() {
  uint8_t b[2] = {};
  if (!ReadBytes(0x0EC6, b, 2)) return 0;
  // Sixteenths, rounded: 16208 gives 1013.
  return Round16(static_cast<int16_t>(U16(b)) / 16.0);
}
int16_t GetCloudLayer1Cover() { return ReadLE<int16_t>(0x0EA6, 0); }
int16_t GetCloudLayer2Cover() { return ReadLE<int16_t>(0x0E9E, 0); }
int16_t GetCloudLayer3Cover() { return ReadLE<int16_t>(0x0EAE, 0); }
int16_t GetStormIndicator() { return ReadLE<int16_t>(0x0F04, 0); }
int32_t GetCloudLayer1Base() { return CloudBase(0x0EA4); }
int32_t GetCloudLayer2Base() { return CloudBase(0x0E9C); }
int32_t GetCloudLayer3Base() { return CloudBase(0x0EAC); }
uint8_t GetPrecipitationType() { return ReadLE<uint8_t>(0x04CC, 0); }
uint8_t GetPrecipitationRate() { return ReadLE<uint8_t>(0x04CB, 0); }

namespace {

// Bundles one table's three offsets with references to its globals. ReadHeader and ReadTable take
// it by value yet still write through to those globals.
struct TrafficTable {
  uint32_t header, routes, entries;
  int32_t& slots;
  int32_t& entrySize;
  rt::Table<TrafficEntry>& table;
  rt::Table<TrafficRouteEntry>& routeTable;
};

TrafficTable Airborne_() {
  return {0xF000, 0xD840, 0xF080, AirborneTrafficSlots, AirborneTrafficEntrySize, AirborneTraffic,
          AirborneTrafficRoutes};
}
TrafficTable Ground_() {
  return {0xE000, 0xD040, 0xE080, GroundTrafficSlots, GroundTrafficEntrySize, GroundTraffic, GroundTrafficRoutes};
}

bool ReadHeader(TrafficTable t) {
  uint8_t b[9] = {};
  // A failed read leaves the slot count and entry size at their previous values.
  if (!ReadBytes(t.header, b, 9)) return false;
  // The slot count comes from bytes 4..5 and the entry size from bytes 0..1.
  t.slots = U16(b + 4);
  t.entrySize = U16(b);
  return true;
}

// Re-creates the arrays and reads routes and entries; false when the entries could not be read.
bool ReadTable(TrafficTable t) {
  const int32_t count = t.slots;
  // Both arrays are sized for slots 0..count-1 before any read, whether or not the reads that
  // follow succeed.
  t.table.redim(count - 1);
  t.routeTable.redim(count - 1);
  HideTcasLabel();
  std::vector<uint8_t> routes(static_cast<size_t>(count) * kTrafficRouteSize);
  // A failed route read does not make the table read fail.
  if (ReadBytes(t.routes, routes.data(), static_cast<uint32_t>(routes.size())))
    for (int32_t i = 0; i < count; ++i)
      std::memcpy(t.routeTable[i].Bytes.data(), routes.data() + i * kTrafficRouteSize, kTrafficRouteSize);
  // The header's entry size decides the stride; a slot never takes more than its 40 bytes.
  const uint64_t total = uint64_t{static_cast<uint32_t>(t.entrySize)} * static_cast<uint32_t>(count);
  // Refused when the product is zero (no slots or a zero entry size) or larger than kIpcMaxUsed.
  // The 64-bit product cannot overflow for any header values.
  if (total == 0 || total > kIpcMaxUsed) return false;
  std::vector<uint8_t> entries(static_cast<size_t>(total));
  if (!ReadBytes(t.entries, entries.data(), static_cast<uint32_t>(total))) return false;
  // Slot i starts at i x entrySize; with a 48-byte stride, the last 8 bytes of each slot are
  // skipped.
  for (int32_t i = 0; i < count; ++i)
    t.table[i] = DecodeTrafficEntry(std::span<const uint8_t>(entries).subspan(
        static_cast<size_t>(i) * t.entrySize, static_cast<size_t>(t.entrySize)));
  return true;
}

// 16384 gives 89.95, rounded to 90 degrees.
int32_t TrafficHeading(int16_t raw) { return Round32(raw * 0.00549); }

}  // namespace

void UpdateAirborneTraffic() {
  // After a failed header read, the tables from the previous pass stay as they were and nothing is
  // drawn.
  if (!ReadHeader(Airborne_())) return;
  ReadAirborneTraffic();
}

void UpdateGroundTraffic() {
  if (!ReadHeader(Ground_())) return;
  ReadGroundTraffic();
}

void ReadAirborneTraffic() {
  const int32_t count = AirborneTrafficSlots;
  if (count < 1) return;
  AirborneTrafficLabels.redim(count - 1);
  // Resized before the table read, so these match the slot count even when that read fails.
  nvx::TcasLastDistance1.redimPreserve(count - 1);
  nvx::TcasLastDistance2.redimPreserve(count - 1);
  if (!ReadTable(Airborne_())) return;
  for (int32_t i = 0; i < count; ++i) {
    const TrafficEntry& e = AirborneTraffic[i];
    const TrafficRouteEntry& r = AirborneTrafficRoutes[i];
    // The route text is DEP-DEST, letters and digits only; an empty departure leaves just the
    // destination.
    std::string route = r.DepartureLabel();
    if (!route.empty()) route += "-";
    route += r.DestinationLabel();
    const std::string callSign = e.CallSignText();
    // The first slot with an empty call sign ends the pass; slots after it are neither labelled
    // nor drawn.
    if (callSign.empty()) return;
    AirborneTrafficLabels[i] = rt::Trim(callSign);
    // An exact float comparison with the own COM1 value.
    const bool sameFrequency = DecodeBcdFrequency(e.Com1) == nvx::Com1Frequency;
    // A slot with Id 0 still gets its label but is not drawn; the speed is capped at 32767 to fit
    // int16.
    if (e.Id != 0)
      nvx::DrawAITraffic(i, e.Lat, e.Lon, TrafficHeading(e.Heading), callSign, TrafficAltitudeLabel(e.Altitude),
                         e.Altitude, static_cast<int16_t>(std::min<uint16_t>(e.Speed, 32767)), false, sameFrequency,
                         route);
  }
}

void ReadGroundTraffic() {
  const int32_t count = GroundTrafficSlots;
  if (count < 1) return;
  if (!ReadTable(Ground_())) return;
  for (int32_t i = 0; i < count; ++i) {
    const TrafficEntry& e = GroundTraffic[i];
    const std::string callSign = e.CallSignText();
    // As in the airborne pass, an empty call sign stops the loop.
    if (callSign.empty()) return;
    const bool sameFrequency = DecodeBcdFrequency(e.Com1) == nvx::Com1Frequency;
    // Ground traffic is drawn with only its destination label and no altitude.
    if (e.Id != 0)
      nvx::DrawAIGroundTraffic(i, e.Lat, e.Lon, TrafficHeading(e.Heading), callSign, false, sameFrequency,
                               GroundTrafficRoutes[i].DestinationLabel());
  }
}

}  // namespace simlink
