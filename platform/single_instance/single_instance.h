#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>

class QLocalServer;
class QLocalSocket;

namespace norvik {

// One running copy of the program per user session. main() asks before anything else:
//
//   norvik::SingleInstance single(QStringLiteral("norvik-keral"));
//   if (const auto outcome = single.claim(); outcome != norvik::SingleInstance::Outcome::Run)
//       return outcome == norvik::SingleInstance::Outcome::Raised ? 0 : 1;
//   QGuiApplication app(...);
//   single.listen();
//
// The first copy holds a lock on "<name>.lock" and listens on the local socket
// "<name>.socket", both in the user's runtime folder ($XDG_RUNTIME_DIR, else a folder of
// the user's own under /tmp). A later start finds the lock taken, asks the first copy over
// the socket to bring its window to the front and ends; the first copy keeps its
// connections, its session and its downloads. Taking the lock is one system call, so a
// start with no other copy waits for nothing.
//
// No other user can take over: the folder must belong to this user and be closed to
// everybody else (otherwise the program runs alone, without the check), the socket is the
// user's alone, and each side checks that the other runs under the same user.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Outcome {
        Run,      // this copy runs: the first one, or one without a safe folder for the lock
        Raised,   // another copy runs and came to the front: end with success
        NoAnswer, // another copy holds the lock but did not answer in time: end with failure
    };

    explicit SingleInstance(const QString &name, const QString &folder = runtimeFolder(), QObject *parent = nullptr);
    ~SingleInstance() override;
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // Takes the lock, or asks the copy that holds it to come to the front, waiting at
    // most `timeout` for it to answer (it may still be starting; if it ends meanwhile,
    // this copy takes the lock and runs).
    Outcome claim(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Whether this copy holds the lock (after claim()).
    [[nodiscard]] bool isFirst() const { return m_lockFd >= 0; }

    // The first copy: answers later starts (needs the application object). Each request
    // brings the application's windows to the front and emits raiseRequested().
    bool listen();

    // The user's runtime folder if it is safe for the lock and the socket, else empty.
    [[nodiscard]] static QString runtimeFolder();
    // Restores minimised windows, raises and activates every shown top-level window, with
    // the activation token of the start that asked (Wayland's XDG_ACTIVATION_TOKEN, X11's
    // DESKTOP_STARTUP_ID), which lets the desktop hand the focus over.
    static void bringWindowsToFront(const QByteArray &activationToken = {}, const QByteArray &startupId = {});

Q_SIGNALS:
    void raiseRequested();

private:
    // 0 once this copy holds the lock, else the error (EWOULDBLOCK: another copy has it).
    int tryLock();
    enum class Ask { Raised, NotListening, Refused };
    Ask askFirst(std::chrono::steady_clock::time_point deadline) const;
    void answer(QLocalSocket *socket);
    void stopListening();

    QString m_lockPath;
    QString m_socketPath;
    int m_lockFd = -1;
    QPointer<QLocalServer> m_server;
};

} // namespace norvik
