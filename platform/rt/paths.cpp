/*
 * Maps the program's Windows-style paths onto the host file system and finds the program folder.
 * ResolvePath turns backslashes into '/' and walks the path one component at a time. Each
 * component keeps its spelling when it exists, else takes a case-insensitive match from the
 * folder's listing, else keeps the rest as given. Names are compared byte by byte when both are
 * ASCII and by Qt's Unicode comparison otherwise. ToHostBytes and FromHostBytes convert names
 * between Windows-1252 and UTF-8, and AppPath tries a test override held under a mutex, then
 * NVX_HOME, then the executable's folder.
 */
#include "platform/rt/paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/rt/text.h"

namespace rt {

namespace {

// Text with every byte below 0x80 reads the same in Windows-1252 and UTF-8, so it needs no
// conversion.
bool IsAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // Lead bytes 0xC0, 0xC1, 0xF5 and up, and lone continuation bytes 0x80..0xBF, give length
        // 0 and are rejected; "\xC3\xA9" is length 2 with continuation byte 0xA9.
        size_t len = c < 0x80                   ? 1
                     : (c >= 0xC2 && c <= 0xDF) ? 2
                     : (c >= 0xE0 && c <= 0xEF) ? 3
                     : (c >= 0xF0 && c <= 0xF4) ? 4
                                                : 0;
        // A sequence cut off by the end of the text fails as well.
        if (len == 0 || i + len > s.size()) return false;
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += len;
    }
    return true;
}

// Any entry counts, file or folder, since stat follows links and success is all that is asked.
bool Exists(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
}

// The entry of dir whose name equals name without regard to case; the lowest in byte order when
// several do, so the choice does not depend on the directory's order.
bool FindNoCase(const std::string& dir, std::string_view name, std::string* found) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return false;
    // `any` marks the first match, as *found is read only once one exists; for "vor.nvx", both
    // "Vor.nvx" and "VOR.nvx" match, and "VOR.nvx" is kept because 'O' (0x4F) sorts before 'o'.
    bool any = false;
    while (dirent* e = ::readdir(d)) {
        std::string_view n(e->d_name);
        if (n == "." || n == "..") continue;
        if (SameNameNoCase(n, name) && (!any || n < std::string_view(*found))) {
            *found = std::string(n);
            any = true;
        }
    }
    ::closedir(d);
    return any;
}

// An empty base gives the component alone (a relative start), and a base already ending in '/',
// such as the root, gets no second '/'.
std::string Join(const std::string& base, std::string_view comp) {
    if (base.empty()) return std::string(comp);
    if (base.back() == '/') return base + std::string(comp);
    return base + "/" + std::string(comp);
}

// The test override of AppPath, shared between SetAppPathForTesting and AppPath under the mutex.
std::mutex gAppMutex;
std::string gAppOverride;

} // namespace

bool SameNameNoCase(std::string_view a, std::string_view b) {
    // Only names with a byte of 0x80 or more are read as UTF-8 by Qt.
    if (IsAscii(a) && IsAscii(b)) return EqualsNoCase(a, b);
    return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
               .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())), Qt::CaseInsensitive) ==
           0;
}

namespace {

// Sorted by bytes so that both callers list matches in a stable order; a folder that cannot be
// opened gives an empty list.
std::vector<std::string> FolderEntries(const std::string& hostFolder) {
    std::vector<std::string> entries;
    if (DIR* d = ::opendir(hostFolder.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            const std::string_view n(e->d_name);
            if (n != "." && n != "..") entries.emplace_back(n);
        }
        ::closedir(d);
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::vector<std::string> Answering(const std::vector<std::string>& entries, std::string_view name) {
    std::vector<std::string> found;
    for (const std::string& e : entries)
        if (SameNameNoCase(e, name)) found.push_back(e);
    return found;
}

} // namespace

std::vector<std::string> EntriesNamedNoCase(const std::string& hostFolder, std::string_view name) {
    return Answering(FolderEntries(hostFolder), name);
}

std::string TwoSpellingsNote(const std::string& hostFolder, const std::vector<std::string>& names) {
    const std::vector<std::string> entries = FolderEntries(hostFolder);
    // The '/' is added so that each reported entry reads folder/entry; an empty folder gives bare
    // names.
    const std::string folder = hostFolder.empty() || hostFolder.back() == '/' ? hostFolder : hostFolder + "/";
    for (const std::string& name : names) {
        const std::vector<std::string> found = Answering(entries, name);
        // Names answered by one entry or none are passed over, so only the first name with two or
        // more matches is told.
        if (found.size() < 2) continue;
        std::string both;
        for (const std::string& e : found)
            both += (both.empty() ? "" : " and ") + folder + e;
        return "more than one file answers to the name " + name + " in different case: " + both +
               "; keep only one of them";
    }
    return {};
}

std::string ToHostBytes(std::string_view text) {
    // Only text that is not valid UTF-8 is taken as Windows-1252 and converted to UTF-8.
    if (IsAscii(text) || IsValidUtf8(text)) return std::string(text);
    return ToUnicode(text).toStdString();
}

std::string FromHostBytes(std::string_view name) {
    if (IsAscii(name) || !IsValidUtf8(name)) return std::string(name);
    QString u = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    std::string b = FromUnicode(u);
    // The Windows-1252 form is kept only when it converts back to the same text; a character that
    // would become '?' keeps the UTF-8 name.
    return ToUnicode(b) == u ? b : std::string(name);
}

QString PathToUnicode(std::string_view path) {
    const std::string host = ToHostBytes(path);
    return QString::fromUtf8(host.data(), static_cast<qsizetype>(host.size()));
}

std::string PathFromUnicode(const QString& path) {
    return path.toStdString();
}

bool IsDrivePath(std::string_view path) {
    // `| 0x20` lowers an ASCII capital, so "C:" and "c:" both pass; only the first two bytes are
    // checked.
    return path.size() >= 2 && ((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z') && path[1] == ':';
}

std::string ResolvePath(std::string_view path) {
    std::string p = ToHostBytes(path);
    for (char& c : p)
        if (c == '\\') c = '/';
    // An empty path, a drive path, or one that exists as spelled is returned without reading any
    // folder.
    if (p.empty() || IsDrivePath(p) || Exists(p)) return p;

    // Doubled or trailing slashes give empty components, skipped below: "db//x/" splits into "db",
    // "", "x", "".
    std::vector<std::string_view> comps;
    std::string_view rest(p);
    while (!rest.empty()) {
        size_t s = rest.find('/');
        comps.push_back(rest.substr(0, s));
        rest = s == std::string_view::npos ? std::string_view() : rest.substr(s + 1);
    }
    // A relative path starts from an empty base, so the listing below reads "." until a component
    // is joined.
    std::string base = p[0] == '/' ? "/" : "";
    for (size_t i = 0; i < comps.size(); ++i) {
        std::string_view comp = comps[i];
        if (comp.empty() || comp == ".") continue;
        std::string cand = Join(base, comp);
        std::string found;
        // ".." is joined without a lookup.
        if (comp == ".." || Exists(cand)) {
            base = std::move(cand);
        } else if (FindNoCase(base.empty() ? "." : base, comp, &found)) {
            base = Join(base, found);
        } else {
            // Missing from here on: the rest keeps the spelling given.
            base = std::move(cand);
            for (++i; i < comps.size(); ++i)
                if (!comps[i].empty() && comps[i] != ".") base = Join(base, comps[i]);
            break;
        }
    }
    // A path of only "." and empty components, such as "./", leaves the base empty and gives ".".
    return base.empty() ? "." : base;
}

std::string AppPath() {
    {
        std::lock_guard lock(gAppMutex);
        if (!gAppOverride.empty()) return gAppOverride;
    }
    if (const char* home = std::getenv("NVX_HOME"); home && *home) {
        std::string h(home);
        // Trailing slashes are trimmed, but a lone "/" is kept.
        while (h.size() > 1 && h.back() == '/')
            h.pop_back();
        return h;
    }
    // Computed once, on the first call that reaches here; when /proc/self/exe cannot be read the
    // current folder "." is used.
    static const std::string exeFolder = [] {
        std::error_code ec;
        auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        return ec ? std::string(".") : exe.parent_path().string();
    }();
    return exeFolder;
}

void SetAppPathForTesting(const std::string& path) {
    std::lock_guard lock(gAppMutex);
    gAppOverride = path;
    // "/x/" is stored as "/x"; an empty text stays empty, and AppPath then falls back to NVX_HOME
    // and the executable.
    while (gAppOverride.size() > 1 && gAppOverride.back() == '/')
        gAppOverride.pop_back();
}

std::string AppFile(std::string_view relative) {
    // Leading separators are dropped so the join has one '/': "\database\vor.nvx" gives
    // AppPath()+"/database\vor.nvx", and ResolvePath then turns the backslash.
    size_t b = relative.find_first_not_of("\\/");
    std::string_view r = b == std::string_view::npos ? std::string_view() : relative.substr(b);
    return ResolvePath(AppPath() + "/" + std::string(r));
}

std::optional<std::string> ResolveDrivePath(std::string_view windowsPath, std::string_view simFolder) {
    namespace fs = std::filesystem;
    if (!IsDrivePath(windowsPath) || simFolder.empty()) return std::nullopt;
    std::error_code ec;
    // The folder is matched without regard to case first, then made absolute and normal so that
    // the walk up below ends at the root.
    std::string simText = ResolvePath(simFolder);
    while (simText.size() > 1 && simText.back() == '/')
        simText.pop_back();
    fs::path sim = fs::absolute(fs::path(simText), ec).lexically_normal();
    if (ec) return std::nullopt;
    std::string prefix;
    // The folder itself is tried first, then each parent; an error from is_directory counts as no
    // dosdevices.
    for (fs::path a = sim;; a = a.parent_path()) {
        if (fs::is_directory(a / "dosdevices", ec)) {
            prefix = a.string();
            break;
        }
        if (a == a.root_path() || a.parent_path() == a) break;
    }
    if (prefix.empty()) return std::nullopt;
    // The drive letter is lowered: "C:\x" goes through <prefix>/dosdevices/c:.
    const char drive = static_cast<char>(windowsPath[0] | 0x20);
    std::string link = Join(prefix, "dosdevices/") + drive + ":";
    if (!Exists(link)) return std::nullopt;
    std::string_view rest = windowsPath.substr(2);
    // "C:\Program Files" leaves "Program Files"; a bare "C:" or "C:\" resolves to the drive link
    // itself.
    size_t b = rest.find_first_not_of("\\/");
    rest = b == std::string_view::npos ? std::string_view() : rest.substr(b);
    return ResolvePath(rest.empty() ? link : link + "/" + ToHostBytes(rest));
}

} // namespace rt
