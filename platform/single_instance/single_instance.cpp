#include <single_instance/single_instance.h>

#include <single_instance/x11_activation.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcInstance, "norvik.instance")

namespace norvik {

namespace {

// The request is one line: "raise", the start's activation token and its startup id
// ("-" for none), separated by spaces. The answer is "ok".
constexpr char kRequest[] = "raise";
constexpr char kAnswer[] = "ok\n";
constexpr qsizetype kMaxToken = 256;
constexpr qsizetype kMaxRequest = 16 + 2 * kMaxToken;
// A peer that sends no whole request for this long is dropped.
constexpr int kRequestTimeoutMs = 5000;

// What the desktop handed this start to pass on: printable, without spaces, not too long.
QByteArray token(const char *variable)
{
    const QByteArray value = qgetenv(variable);
    const bool fit = !value.isEmpty() && value.size() <= kMaxToken
                     && std::all_of(value.begin(), value.end(), [](char ch) { return ch > ' ' && ch < 127; });
    return fit ? value : QByteArrayLiteral("-");
}

// A folder for the lock and the socket: a real folder (not a link) of this user's that
// nobody else may enter.
bool isPrivateFolder(const QString &path)
{
    struct stat st
    {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// The user the process at the other end of a local socket runs as, or -1.
long long peerUser(int fd)
{
#ifdef SO_PEERCRED
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0)
        return credentials.uid;
#else
    uid_t uid = 0;
    gid_t gid = 0;
    if (::getpeereid(fd, &uid, &gid) == 0)
        return uid;
#endif
    return -1;
}

} // namespace

SingleInstance::SingleInstance(const QString &name, const QString &folder, QObject *parent) : QObject(parent)
{
    if (folder.isEmpty())
        return;
    m_lockPath = folder + QLatin1Char('/') + name + QStringLiteral(".lock");
    m_socketPath = folder + QLatin1Char('/') + name + QStringLiteral(".socket");
}

SingleInstance::~SingleInstance()
{
    stopListening();
    // The lock goes with the descriptor, also when the process ends some other way or
    // starts itself again (the descriptor does not survive exec).
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

void SingleInstance::stopListening()
{
    if (!m_server)
        return;
    delete m_server;
    // The next first copy would remove it anyway; a clean end leaves nothing behind.
    QLocalServer::removeServer(m_socketPath);
}

QString SingleInstance::runtimeFolder()
{
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty()) {
        // Without a session's runtime folder: one of the user's own in the temporary
        // folder, made closed to everybody else.
        folder = QDir::tempPath() + QStringLiteral("/norvik-%1").arg(::geteuid());
        ::mkdir(QFile::encodeName(folder).constData(), 0700);
    }
    if (!isPrivateFolder(folder)) {
        qCWarning(lcInstance).noquote() << "the runtime folder" << folder
                                        << "is not the user's alone; running without the single-copy check";
        return {};
    }
    return folder;
}

int SingleInstance::tryLock()
{
    if (m_lockFd >= 0)
        return 0;
    const int fd = ::open(QFile::encodeName(m_lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return errno;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    m_lockFd = fd;
    return 0;
}

SingleInstance::Outcome SingleInstance::claim(std::chrono::milliseconds timeout)
{
    if (m_lockPath.isEmpty())
        return Outcome::Run;
    if (const int error = tryLock(); error != EWOULDBLOCK) {
        if (error != 0) {
            qCWarning(lcInstance).noquote() << "cannot use" << m_lockPath << ":" << std::strerror(error)
                                            << "; running without the single-copy check";
        }
        return Outcome::Run;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        switch (askFirst(deadline)) {
        case Ask::Raised: return Outcome::Raised;
        case Ask::Refused: return Outcome::NoAnswer;
        case Ask::NotListening: break;
        }
        // Still starting, or ending: in the second case the lock comes free.
        if (tryLock() == 0)
            return Outcome::Run;
        if (std::chrono::steady_clock::now() >= deadline)
            return Outcome::NoAnswer;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// Plain system calls: the second copy ends before an application object would be worth
// making.
SingleInstance::Ask SingleInstance::askFirst(std::chrono::steady_clock::time_point deadline) const
{
    const QByteArray path = QFile::encodeName(m_socketPath);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof address.sun_path) {
        qCWarning(lcInstance).noquote() << "the socket path" << m_socketPath << "is too long";
        return Ask::Refused;
    }
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return Ask::Refused;
    const auto done = [fd](Ask result) {
        ::close(fd);
        return result;
    };
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        return done(errno == ECONNREFUSED || errno == ENOENT || errno == EAGAIN ? Ask::NotListening : Ask::Refused);
    if (peerUser(fd) != ::geteuid()) {
        qCWarning(lcInstance) << "the single-copy socket belongs to another user; not asking it";
        return done(Ask::Refused);
    }
    const QByteArray request =
        QByteArray(kRequest) + ' ' + token("XDG_ACTIVATION_TOKEN") + ' ' + token("DESKTOP_STARTUP_ID") + '\n';
    if (::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) != ssize_t(request.size()))
        return done(Ask::NotListening);

    char reply[sizeof kAnswer] = {};
    size_t received = 0;
    while (received < sizeof kAnswer - 1) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, int(left.count())) <= 0)
            return done(Ask::Refused);
        const ssize_t n = ::recv(fd, reply + received, sizeof kAnswer - 1 - received, 0);
        if (n <= 0)
            return done(Ask::NotListening);
        received += size_t(n);
    }
    return done(std::memcmp(reply, kAnswer, sizeof kAnswer - 1) == 0 ? Ask::Raised : Ask::Refused);
}

bool SingleInstance::listen()
{
    if (!isFirst() || m_server)
        return m_server != nullptr;
    // The server goes when the event loop ends, before the application object it needs.
    m_server = new QLocalServer(this);
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &SingleInstance::stopListening);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Holding the lock, this copy is the only one that may be listening: a socket file
    // left there is from a copy that ended without cleaning up.
    QLocalServer::removeServer(m_socketPath);
    if (!m_server->listen(m_socketPath)) {
        qCWarning(lcInstance).noquote() << "cannot listen on" << m_socketPath << ":" << m_server->errorString();
        delete m_server;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection())
            answer(socket);
    });
    return true;
}

void SingleInstance::answer(QLocalSocket *socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (peerUser(int(socket->socketDescriptor())) != ::geteuid()) {
        qCWarning(lcInstance) << "refused a request from another user";
        socket->abort();
        socket->deleteLater();
        return;
    }
    QTimer::singleShot(kRequestTimeoutMs, socket, [socket] { socket->abort(); });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > kMaxRequest)
                socket->abort();
            return;
        }
        const QList<QByteArray> parts = socket->readLine(kMaxRequest + 1).trimmed().split(' ');
        if (parts.size() != 3 || parts[0] != kRequest || parts[1].size() > kMaxToken || parts[2].size() > kMaxToken) {
            socket->abort();
            return;
        }
        socket->write(kAnswer, sizeof kAnswer - 1);
        socket->flush();
        socket->disconnectFromServer();
        qCInfo(lcInstance) << "another start asked for this copy: bringing its window to the front";
        const auto given = [](const QByteArray &part) { return part == "-" ? QByteArray() : part; };
        bringWindowsToFront(given(parts[1]), given(parts[2]));
        Q_EMIT raiseRequested();
    });
}

void SingleInstance::bringWindowsToFront(const QByteArray &activationToken, const QByteArray &startupId)
{
    bool first = true;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        // A window that is not shown yet comes up by itself once the start-up shows it.
        if (!window->isVisible())
            continue;
        if (window->windowStates() & Qt::WindowMinimized)
            window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
        window->show();
        window->raise();
        // Qt's Wayland client activates with the token in this variable, once.
        if (first && !activationToken.isEmpty())
            qputenv("XDG_ACTIVATION_TOKEN", activationToken);
        window->requestActivate();
        x11::activate(window, first ? startupId : QByteArray());
        first = false;
    }
}

} // namespace norvik
