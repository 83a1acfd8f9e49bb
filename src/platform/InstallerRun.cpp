/*
 * Runs the installer as a child process and turns its output into signals. Start launches it,
 * ReadOutput reports progress lines and keeps the last other line as the summary, and Ended sends
 * Finished with the result. Only one run goes on at a time.
 */
#include "platform/InstallerRun.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <csignal>

namespace platform {

QString InstallerProgram() {
    const QString beside = QCoreApplication::applicationDirPath() + "/tessera-install";
    if (QFileInfo(beside).isExecutable()) return beside;
    const QString found = QStandardPaths::findExecutable("tessera-install");
    // The bare name still goes to QProcess, so a missing installer is reported as a failed start.
    return found.isEmpty() ? QStringLiteral("tessera-install") : found;
}

InstallerRun::InstallerRun(QObject* parent) : QObject(parent) {
    connect(&process_, &QProcess::readyReadStandardOutput, this, &InstallerRun::ReadOutput);
    connect(&process_, &QProcess::finished, this, &InstallerRun::Ended);
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Only a failed start is reported here, as QProcess sends no finished signal for it; a
        // crash arrives in Ended.
        if (error == QProcess::FailedToStart)
            emit Finished(false, false, {},
                          QStringLiteral("cannot start %1: %2")
                              .arg(process_.program(), process_.errorString()));
    });
}

InstallerRun::~InstallerRun() {
    if (!Running()) return;
    // Disconnected first, so that the ending process calls nothing in an object being destroyed.
    process_.disconnect(this);
    process_.terminate();
    if (!process_.waitForFinished(10000)) process_.kill();
    process_.waitForFinished(1000);
}

bool InstallerRun::Start(const QStringList& arguments) {
    if (Running()) return false;
    output_.clear();
    summary_.clear();
    cancelled_ = false;
    process_.setProgram(InstallerProgram());
    process_.setArguments(QStringList{"--progress-lines"} + arguments);
    process_.start(QIODevice::ReadOnly);
    return true;
}

void InstallerRun::Cancel() {
    if (!Running()) return;
    cancelled_ = true;
    process_.terminate(); // SIGTERM: the installer stops cleanly
}

void InstallerRun::ReadOutput() {
    output_ += process_.readAllStandardOutput();
    static const QRegularExpression progress(QStringLiteral("^(\\d+)/(\\d+)$"));
    qsizetype end;
    // Output arrives in arbitrary pieces: of "3/10\n4/1" only 3/10 is reported, and "4/1" waits
    // for its rest.
    while ((end = output_.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(output_.left(end));
        output_.remove(0, end + 1);
        const QRegularExpressionMatch match = progress.match(line);
        if (match.hasMatch())
            emit Progress(match.captured(1).toInt(), match.captured(2).toInt());
        else if (!line.isEmpty())
            summary_ = line.toUtf8();
    }
}

void InstallerRun::Ended(int exitCode, QProcess::ExitStatus status) {
    ReadOutput();
    // The reason of a failure is the installer's last line that is not a skipped file.
    QString error;
    const QString said = QString::fromUtf8(process_.readAllStandardError());
    for (const QString& line : said.split('\n', Qt::SkipEmptyParts)) {
        QString text = line;
        // 17 is the length of the prefix "tessera-install: ".
        if (text.startsWith("tessera-install: ")) text = text.mid(17);
        if (!text.startsWith("skipped ")) error = text;
    }
    const bool ok = status == QProcess::NormalExit && exitCode == 0;
    if (!ok && error.isEmpty()) error = QStringLiteral("the installer ended without finishing");
    // A run that succeeds despite a cancel counts as finished, not as cancelled.
    emit Finished(ok, cancelled_ && !ok, QString::fromUtf8(summary_), ok ? QString() : error);
}

} // namespace platform
