#pragma once
// tessera-install run in the background for a window: its progress as it
// goes, and its outcome. A cancelled or failed run leaves the installation as
// it was (the installer sees to that).
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace platform {

// The installer beside the running program, else the one on the PATH.
QString InstallerProgram();

class InstallerRun : public QObject {
    Q_OBJECT
public:
    explicit InstallerRun(QObject* parent = nullptr);
    // Stops a run still going, and waits for it to end.
    ~InstallerRun() override;

    // Starts the installer with `arguments`; false when one runs already.
    bool Start(const QStringList& arguments);
    // Asks the run to stop; Finished follows, cancelled.
    void Cancel();
    bool Running() const { return process_.state() != QProcess::NotRunning; }

signals:
    void Progress(int done, int total);
    // summary: the installer's last line ("Installed N photos, skipped M");
    // error: the reason of a failure, as the installer gave it.
    void Finished(bool ok, bool cancelled, const QString& summary, const QString& error);

private:
    void ReadOutput();
    void Ended(int exitCode, QProcess::ExitStatus status);

    QProcess process_;
    QByteArray output_, summary_;
    bool cancelled_ = false;
};

} // namespace platform
