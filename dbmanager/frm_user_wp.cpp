/*
 * Reads, lists and merges user waypoint files kept in the program's database folder.
 * UserWaypointRecords splits a file into fixed-size records after its header and drops empty
 * slots. The dialog loads userwp.udb into ExistingWaypoints at Form_Load and lists the other *.udb
 * files. On OK it re-reads the database, appends the chosen file's records after the existing ones
 * and writes the whole result at once. ReadDatabase's flags dbDamaged_ and dbUnreadable_ carry
 * what it found to cmdOK_Click, which refuses an unreadable database and copies a damaged one to a
 * backup name before writing.
 */
#include "dbmanager/frm_user_wp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dbmanager/dbm_settings.h"
#include "platform/gui/controls.h"
#include "platform/gui/services.h"
#include "platform/rt/error.h"
#include "platform/rt/files.h"
#include "platform/rt/paths.h"
#include "platform/rt/text.h"

namespace dbm {

std::vector<std::string> UserWaypointRecords(std::string_view bytes) {
    std::vector<std::string> records;
    // The header itself is not checked here; callers test HasHeader first. A trailing partial
    // record is ignored: two whole records followed by 5 spare bytes yield at most two entries.
    for (size_t at = kUserDbHeader.size(); at + kUserWaypointRecordSize <= bytes.size();
         at += kUserWaypointRecordSize) {
        // A record whose first byte is zero is an empty slot; dropping it compacts the merged
        // file.
        if (bytes[at] == '\0') continue;
        records.emplace_back(bytes.substr(at, kUserWaypointRecordSize));
    }
    return records;
}

bool IsReservedUserWaypointFile(std::string_view fileName) {
    const std::string lower = rt::LCase(fileName);
    // Compared lower-cased, so "UserWP.UDB" is excluded as well.
    return lower == "userwp.udb" || lower == "tmpuserwp.udb";
}

} // namespace dbm

namespace {

constexpr std::string_view kDbTitle = "Database Manager";

std::string DatabaseFile(std::string_view name) {
    return rt::AppFile("\\database\\" + std::string(name));
}

bool HasHeader(std::string_view bytes) {
    // A file shorter than the header yields a shorter substring and so fails the comparison.
    return bytes.substr(0, dbm::kUserDbHeader.size()) == dbm::kUserDbHeader;
}

// A free name beside the database for the copy of a damaged one; never a *.udb name, so that it
// is not offered for a merge.
std::string BackupName() {
    std::string name = "userwp.udb.bak";
    // Tries userwp.udb.bak, then .bak2, .bak3 and so on, up to .bak999.
    for (int n = 2; rt::FileExists(DatabaseFile(name)) && n < 1000; ++n)
        name = "userwp.udb.bak" + std::to_string(n);
    return name;
}

} // namespace

frmUserWP::frmUserWP(QWidget* parent) : QDialog(parent) {
    setObjectName("frmUserWP");
    setWindowTitle("Norvane - User Waypoints");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    lblMessage = new QLabel(this);
    lblMessage->setObjectName("lblMessage");
    lblMessage->setWordWrap(true);
    lstUserFile = new gui::ListBox(this);
    lstUserFile->setObjectName("lstUserFile");
    cmdOK = new QPushButton("&OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdCancel = new QPushButton("&Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    layout->addWidget(lblMessage);
    layout->addWidget(lstUserFile);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    resize(360, 280);

    lstUserFile->Click = [this] { lstUserFile_Click(); };
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

frmUserWP::~frmUserWP() = default;

int frmUserWP::ShowModal() {
    // Loads before exec() so that the list and message are set when the dialog appears.
    Form_Load();
    return exec();
}

void frmUserWP::Form_Load() {
    LoadUserWaypointDb();
    ListMergeableFiles();
    // Reset so that OK without a pick asks for one.
    SelectedFileIndex = -1;
}

void frmUserWP::LoadUserWaypointDb() {
    ReadDatabase(/*reportDamage=*/true);
}

void frmUserWP::ReadDatabase(bool reportDamage) {
    ExistingWaypoints.clear();
    // -1 means no records, so the merge loop over existing records runs zero times.
    ExistingLast = -1;
    dbDamaged_ = false;
    dbUnreadable_ = false;
    const std::string path = DatabaseFile("userwp.udb");
    // No database yet: the merge creates it.
    if (!rt::FileExists(path)) return;
    std::string bytes;
    try {
        bytes = rt::ReadWholeFile(path);
    } catch (const std::exception&) {
        dbUnreadable_ = true;
        if (reportDamage)
            gui::MsgBox("The User Waypoint Database cannot be read! No file can be merged into it.",
                        gui::vbOKOnly, kDbTitle);
        return;
    }
    // ExistingWaypoints stays empty, so a merge drops the old content; cmdOK_Click therefore
    // copies the damaged file to a backup name first.
    if (!HasHeader(bytes)) {
        dbDamaged_ = true;
        if (reportDamage) gui::MsgBox("Corrupted User Waypoint File!", gui::vbOKOnly, kDbTitle);
        return;
    }
    ExistingWaypoints = dbm::UserWaypointRecords(bytes);
    ExistingLast = static_cast<int32_t>(ExistingWaypoints.size()) - 1;
}

void frmUserWP::ListMergeableFiles() {
    lstUserFile->Clear();
    for (const std::string& name : rt::DirList(DatabaseFile("*.udb")))
        if (!dbm::IsReservedUserWaypointFile(name)) lstUserFile->AddItem(name);
    if (lstUserFile->ListCount() > 0) {
        lblMessage->setText("Select file to be merged with User Waypoint Database!");
    } else {
        // With nothing listed, only Cancel is left usable.
        cmdOK->setEnabled(false);
        lstUserFile->setEnabled(false);
        lblMessage->setText("No mergeable files found!");
    }
}

void frmUserWP::lstUserFile_Click() {
    SelectedFileIndex = static_cast<int16_t>(lstUserFile->ListIndex());
}

void frmUserWP::cmdOK_Click() {
    if (SelectedFileIndex == -1) {
        gui::MsgBox("Please select file to be merged", gui::vbOKOnly, kDbTitle);
        return;
    }
    // NVX may have saved its user waypoints while the dialog was open: merge into the file as it is now.
    ReadDatabase(/*reportDamage=*/false);
    if (dbUnreadable_) {
        gui::MsgBox("The User Waypoint Database cannot be read! No file can be merged into it.",
                    gui::vbOKOnly, kDbTitle);
        return;
    }
    const std::string name = lstUserFile->List(SelectedFileIndex);
    std::string source;
    try {
        source = rt::ReadWholeFile(DatabaseFile(name));
    } catch (const std::exception&) {
        gui::MsgBox("The file " + name + " cannot be read! The User Waypoint Database was not changed.",
                    gui::vbOKOnly, dbm::kProgramTitle);
        return;
    }
    if (!HasHeader(source)) {
        gui::MsgBox("The file " + name + " is not a valid user waypoint file!", gui::vbOKOnly,
                    dbm::kProgramTitle);
        return;
    }

    // The layout is header, existing records in order, then the source records, with empty slots
    // from both left out.
    std::string merged(dbm::kUserDbHeader);
    for (int32_t k = 0; k <= ExistingLast; ++k)
        merged += ExistingWaypoints[static_cast<size_t>(k)];
    for (const std::string& record : dbm::UserWaypointRecords(source))
        merged += record;

    std::string backup;
    if (dbDamaged_) {
        backup = BackupName();
        try {
            // The copy comes before the write, so if it fails the database is left untouched.
            rt::FileCopy(DatabaseFile("userwp.udb"), DatabaseFile(backup));
        } catch (const std::exception& e) {
            gui::MsgBox("The corrupted User Waypoint Database could not be kept as " + backup +
                            "! The database was not changed.\r" + std::string(e.what()),
                        gui::vbOKOnly, kDbTitle);
            return;
        }
    }
    // Written whole and renamed over the database: a failure leaves the old database in place.
    try {
        rt::WriteFileAtomic(DatabaseFile("UserWP.udb"), merged);
    } catch (const std::exception& e) {
        // The file and the system's reason (a read-only folder, a full disk): what to free or fix.
        gui::MsgBox("The User Waypoint Database could not be written! It was not changed.\r" +
                        std::string(e.what()),
                    gui::vbOKOnly, kDbTitle);
        return;
    }
    std::string message = "File successfully merged!";
    if (!backup.empty())
        message +=
            "\rThe corrupted User Waypoint Database was kept as " + backup + " in the database folder.";
    gui::MsgBox(message, gui::vbOKOnly, kDbTitle);
    // A further merge starts from the database as now written.
    ReadDatabase(/*reportDamage=*/false);
}

void frmUserWP::cmdCancel_Click() {
    // Closes the dialog, so exec() in ShowModal returns the rejected code.
    reject();
}
