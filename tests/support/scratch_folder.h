// A temporary folder for one test, with helpers to lay files in it and read them back.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

// Each instance makes its own temporary folder, which QTemporaryDir deletes with its contents when
// the instance is destroyed; check Valid() before laying files.
class ScratchFolder {
  public:
    bool Valid() const { return dir_.isValid(); }
    // Joins with '/' as given, so an empty relative yields the root followed by a slash.
    std::string Path(const std::string& relative) const { return dir_.path().toStdString() + "/" + relative; }
    std::string Root() const { return dir_.path().toStdString(); }

    // relative uses '/'; missing folders are made.
    void Put(const std::string& relative, const std::string& bytes) const {
        const QString p = QString::fromStdString(Path(relative));
        QDir().mkpath(QFileInfo(p).path());
        QFile f(p);
        // ASSERT_TRUE in a void function returns only from Put, leaving the test running.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << relative;
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    void MakeFolder(const std::string& relative) const { QDir().mkpath(QString::fromStdString(Path(relative))); }
    bool Exists(const std::string& relative) const { return QFileInfo::exists(QString::fromStdString(Path(relative))); }
    std::string Get(const std::string& relative) const {
        QFile f(QString::fromStdString(Path(relative)));
        // A file that is missing or cannot be opened reads back as the text "<missing>", so a
        // comparison fails with a visible value.
        if (!f.open(QIODevice::ReadOnly)) return "<missing>";
        const QByteArray b = f.readAll();
        return std::string(b.constData(), static_cast<size_t>(b.size()));
    }

  private:
    QTemporaryDir dir_;
};
