#pragma once

#include <QFuture>
#include <QNetworkInformation>
#include <QObject>

namespace norvik {

// Whether the machine has a network connection. Online unless the platform says there is
// no connection at all (a local network counts, as a connection kind other than "none").
class NetworkWatch : public QObject
{
    Q_OBJECT

public:
    explicit NetworkWatch(QObject *parent = nullptr);

    // Starts watching once `pluginsLoaded` has finished (Qt loads every network-information
    // plugin to find the default one: a pool thread may be doing so meanwhile, and this
    // thread should not wait for it). Later calls do nothing.
    void start(QFuture<void> pluginsLoaded = QtFuture::makeReadyFuture());

    bool isOnline() const { return m_online; }

Q_SIGNALS:
    // Only on a change: the first state is offline.
    void onlineChanged(bool online);

private:
    void startWatching();
    void applyReachability(QNetworkInformation::Reachability reachability);
    void lookAtInterfaces();
    bool lookOnKernelAnnouncements();
    void setOnline(bool online);

    bool m_started = false;
    bool m_online = false;
};

} // namespace norvik
