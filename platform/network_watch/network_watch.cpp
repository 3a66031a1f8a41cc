#include <network_watch/network_watch.h>

#include <QFutureWatcher>
#include <QLoggingCategory>
#include <QNetworkInterface>
#include <QTimer>

#ifdef Q_OS_LINUX
#include <QSocketNotifier>

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcNetworkWatch, "norvik.network")

namespace norvik {

namespace {

constexpr int kLookIntervalMs = 3000;

bool anyInterfaceUp()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &i : interfaces) {
        const auto flags = i.flags();
        if (flags.testFlag(QNetworkInterface::IsLoopBack) || !flags.testFlag(QNetworkInterface::IsUp)
            || !flags.testFlag(QNetworkInterface::IsRunning))
            continue;
        if (!i.addressEntries().isEmpty())
            return true;
    }
    return false;
}

} // namespace

NetworkWatch::NetworkWatch(QObject *parent) : QObject(parent) {}

void NetworkWatch::start(QFuture<void> pluginsLoaded)
{
    if (m_started)
        return;
    m_started = true;
    if (pluginsLoaded.isFinished()) {
        startWatching();
        return;
    }
    // A watcher of ours rather than QFuture::then(this, ...), which aborts the program
    // when the plugins finish loading after this object is gone.
    auto *watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        startWatching();
    });
    watcher->setFuture(pluginsLoaded);
}

// The platform's reachability when the default backend (NetworkManager's) loads, else
// the network interfaces. Qt's "glib" backend is no substitute: without NetworkManager
// glib watches through netlink, whose monitor never notifies a connectivity change,
// the one thing that backend listens to, so it keeps its first answer for ever.
void NetworkWatch::startWatching()
{
    QNetworkInformation *info = nullptr;
    if (QNetworkInformation::loadDefaultBackend())
        info = QNetworkInformation::instance();
    if (info && info->supports(QNetworkInformation::Feature::Reachability)) {
        connect(info, &QNetworkInformation::reachabilityChanged, this, &NetworkWatch::applyReachability);
        applyReachability(info->reachability());
        return;
    }
    qCInfo(lcNetworkWatch) << "no network information backend: watching the network interfaces";
    // The periodic look stays even with the announcements, as the net under them should
    // the socket stop delivering.
#ifdef Q_OS_LINUX
    if (!lookOnKernelAnnouncements())
        qCWarning(lcNetworkWatch) << "no route netlink socket: the network interfaces are looked at every 3 s only";
#endif
    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &NetworkWatch::lookAtInterfaces);
    timer->start(kLookIntervalMs);
    lookAtInterfaces();
}

void NetworkWatch::applyReachability(QNetworkInformation::Reachability reachability)
{
    switch (reachability) {
    case QNetworkInformation::Reachability::Disconnected: setOnline(false); break;
    case QNetworkInformation::Reachability::Local:
    case QNetworkInformation::Reachability::Site:
    case QNetworkInformation::Reachability::Online: setOnline(true); break;
    case QNetworkInformation::Reachability::Unknown:
        lookAtInterfaces(); // the backend cannot tell: look for ourselves
        break;
    }
}

void NetworkWatch::lookAtInterfaces()
{
    setOnline(anyInterfaceUp());
}

// The kernel announces every link and address change on a route netlink socket: a look
// right after each one shows a drop at once instead of at the next periodic look.
bool NetworkWatch::lookOnKernelAnnouncements()
{
#ifdef Q_OS_LINUX
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    if (fd < 0)
        return false;
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return false;
    }
    auto *notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this, fd] {
        // What changed does not matter, only that something did; an overrun (ENOBUFS)
        // ends the drain the same way and is covered by the look that follows.
        char buffer[8192];
        while (::recv(fd, buffer, sizeof buffer, 0) > 0) {}
        lookAtInterfaces();
    });
    connect(notifier, &QObject::destroyed, [fd] { ::close(fd); });
    return true;
#else
    return false;
#endif
}

void NetworkWatch::setOnline(bool online)
{
    if (online == m_online)
        return;
    m_online = online;
    Q_EMIT onlineChanged(online);
}

} // namespace norvik
