#include "settings/user_wp_file.h"

#include <cstdio>
#include <exception>

#include "core/db_tables.h"
#include "core/load_airport_details.h"
#include "platform/rt/binary.h"
#include "platform/rt/files.h"
#include "platform/rt/paths.h"

namespace nvx {

std::string UserWaypointFileBytes() {
    rt::ByteWriter w;
    w.bytes(kUserWaypointHeader);
    for (int32_t i = 0; i <= UserWaypointCount; ++i) {
        const UserWaypointRecord& r = UserWaypointTable[i];
        w.padded(r.Ident.view(), 10);
        w.padded(r.Name.view(), 40);
        w.f32(r.Lat);
        w.f32(r.Lon);
        w.f32(r.MagVar);
    }
    return w.take();
}

bool SaveUserWaypointFile() {
    const std::string temp = rt::AppFile("\\database\\TMPUserWP.udb");
    const std::string target = rt::AppFile("\\database\\UserWP.udb");
    try {
        const std::string bytes = UserWaypointFileBytes();
        {
            rt::File f(temp, rt::OpenMode::Output);
            f.WriteBytes(bytes);
            f.Flush();
        }
        // Only a complete copy replaces the file.
        if (rt::FileLen(temp) != static_cast<int64_t>(bytes.size())) {
            std::remove(rt::ResolvePath(temp).c_str());
            return false;
        }
        rt::WriteFileAtomic(target, bytes);
        rt::Kill(temp);
        return true;
    } catch (const std::exception&) {
        std::remove(rt::ResolvePath(temp).c_str());
        return false;
    }
}

} // namespace nvx
