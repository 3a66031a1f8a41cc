// The request engine and the request queue: callbacks in order, retries of HTTP-client
// failures only, the cancel token, callback lists changed during a run, the queue's
// limit, order, later start, freed places and tags. Against the HTTPS fixture.
#include "http_test_support.h"
#include <core/request_manager/norvik_request_manager.h>

#include <QCoro/QCoroSignal>
#include <QElapsedTimer>

using FJson = nlohmann::json; // what the fixture records
using OJson = norvik::Json;   // what the client sends
using norvik::NorvikErrors;
using norvik::request_manager::NorvikRequestEngine;
using norvik::request_manager::NorvikRequestQueue;
using norvik::request_manager::NorvikRequestResponse;

// One gated action's door: opened once.
class Door : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void opened();
};

// Lets queued test actions end when the test says so.
class Gate
{
public:
    // An id is added as soon as its action begins, before it waits, so this is the order in which
    // the queue started them.
    QList<int> started;
    // May come before the action starts: the id is remembered and the action then does not wait.
    // It is recorded before the signal is sent, because a waiting action can continue inside the
    // emit. A second release of the same id does nothing.
    void release(int id)
    {
        if (m_released.contains(id))
            return;
        m_released.insert(id);
        Q_EMIT door(id)->opened();
    }
    // The returned function is itself a coroutine. Its captures stay in the function object, not
    // in the coroutine's frame, so that object must live until the task has ended. The gate must
    // outlive the task too, since it is used through "this".
    std::function<QCoro::Task<>()> action(int id, bool fail = false)
    {
        return [this, id, fail]() -> QCoro::Task<> {
            started << id;
            // A door opens only once. Waiting for one that has already opened would never end.
            if (!m_released.contains(id))
                co_await qCoro(door(id), &Door::opened);
            // Thrown after the wait, so a failing action that was held at its gate fails only once
            // it has been released.
            if (fail)
                throw std::runtime_error("the action failed");
        };
    }

private:
    // Creates the door on first use, whether the action or release() asks for it first.
    Door *door(int id)
    {
        auto &d = m_doors[id];
        if (!d)
            d = std::make_unique<Door>();
        return d.get();
    }
    // Doors are kept until the gate itself goes, because a waiting action is connected to one of
    // them.
    std::map<int, std::unique_ptr<Door>> m_doors;
    QSet<int> m_released;
};

// Records every callback of an engine as one line.
struct Trace
{
    QStringList lines;
    QList<NorvikErrors> errors;
    // Appends to the lists, so callbacks added before this run ahead of the trace and those added
    // later run after it. The callbacks point to this object, which therefore has to outlive the
    // engine's runs.
    void attach(NorvikRequestEngine &e)
    {
        e.onStart << [this](NorvikRequestEngine &) { lines << QStringLiteral("start"); };
        e.onResponse << [this](NorvikRequestEngine &, NorvikRequestResponse &r) {
            lines << QStringLiteral("response ") + QString::fromStdString(r.result ? r.result->dump() : "none");
        };
        e.onError << [this](NorvikRequestEngine &, const NorvikErrors &errs) {
            // One line for each error event, however many items it has; the items themselves are
            // kept in errors.
            lines << QStringLiteral("error");
            errors << errs;
        };
        e.onEnd << [this](NorvikRequestEngine &) { lines << QStringLiteral("end"); };
    }
};

class TstRequestEngine : public QObject
{
    Q_OBJECT

    HttpsFixture m_server;
    QTemporaryDir m_home;

    // Blocks in an event loop until the run is over, so callers can check the trace straight
    // afterwards.
    static void run(NorvikRequestEngine &engine) { QCoro::waitFor(engine.start()); }

    // Ends every gated action and waits until the queue is idle, so that no action
    // outlives its queue when a check fails half-way.
    static void settle(NorvikRequestQueue &queue, Gate &gate)
    {
        // Covers all ids used in these tests, the highest being 12. Releasing one that has not
        // started yet lets it pass straight through when it does.
        for (int id = 0; id < 20; ++id)
            gate.release(id);
        // Both conditions are needed: a place that becomes free is taken by a waiting task, so the
        // queue is idle only when nothing runs and nothing waits.
        if (!QTest::qWaitFor([&] { return queue.runningCount == 0 && queue.tasks.isEmpty(); }, 5000))
            QFAIL("the queue did not settle");
    }

    // Times (ms) at which the fixture received the requests to `path`.
    QList<double> arrivals(const std::string &path)
    {
        QList<double> out;
        for (FJson &r : m_server.received()) {
            if (r["path"] == path)
                out << r["time"].get<double>();
        }
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString error = m_server.start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The engine sends its path as given. If the prefix were added after all, the recorded
        // paths would no longer match those the tests look for.
        QVERIFY(http_test::setUpClient(m_server.url(), QStringLiteral("/unused/"), m_home));
        norvik::NorvikCoreService::setSocket(http_test::idleSocket());
    }
    // Keeps scripts and recorded requests of one test out of the next; arrivals() counts from an
    // empty record.
    void init() { m_server.reset(); }

    void runsTheCallbackListsInOrder()
    {
        // An envelope that reports errors is still a response for the engine.
        const FJson envelope = {{"durum", {{"hata", true}, {"hatalar", FJson::array({{{"baslik", "x"}}})}}}};
        m_server.script(QStringLiteral("/keral/admin/kullanicilar/liste"), FJson::array({{{"body", envelope}}}));
        NorvikRequestEngine engine(QStringLiteral("/keral/admin/kullanicilar/liste"), OJson{{"sayfa", 1}});
        Trace trace;
        trace.attach(engine);
        // Added after the trace's own callback, so its line has to come second.
        engine.onResponse <<
            [&](NorvikRequestEngine &, NorvikRequestResponse &) { trace.lines << QStringLiteral("response 2"); };
        run(engine);
        QCOMPARE(trace.lines, (QStringList{QStringLiteral("start"),
                                           QStringLiteral("response ") + QString::fromStdString(OJson(envelope).dump()),
                                           QStringLiteral("response 2"), QStringLiteral("end")}));
        FJson got = m_server.received().back();
        QCOMPARE(QString::fromStdString(got["path"]), QStringLiteral("/keral/admin/kullanicilar/liste")); // no prefix
        QCOMPARE(QString::fromStdString(got["body"]), QStringLiteral("{\"sayfa\":1}"));
        QCOMPARE(QString::fromStdString(got["headers"]["fsid"]), QStringLiteral("null"));
    }

    void aRunEndsEvenWhenItsTransferGoesBeforeQueuedCallsRun()
    {
        // A transfer deletes itself right after it finishes, and a wait loop may run that
        // deletion before the calls queued for the transfer (QTest::qWait does): deleting
        // it drops them. The run must not hang on one of them.
        const QString path = QStringLiteral("/keral/admin/kullanicilar/toplamlar");
        m_server.script(path, FJson::array({{{"body", {{"toplam", 7}}}}}));
        NorvikRequestEngine engine(path, OJson::object());
        Trace trace;
        trace.attach(engine);
        // The run goes on until its first wait before start() returns, so the transfer already
        // exists on the next lines. The task is kept in a variable and not awaited, because the
        // test has to interfere in the middle.
        QCoro::Task<> running = engine.start();
        QList<norvik::HttpTransfer *> transfers;
        for (norvik::HttpTransfer *t : norvik::sharedHttpClient().findChildren<norvik::HttpTransfer *>()) {
            // Finished transfers of earlier tests may still be children of the client. Only the
            // one in progress belongs to this run.
            if (!t->isFinished())
                transfers << t;
        }
        QCOMPARE(transfers.size(), 1);
        // Rather than hoping for an unlucky order of events, the test removes whatever is queued
        // for the transfer at the moment it finishes. That has the same effect on queued calls as
        // an early deletion.
        norvik::HttpTransfer *transfer = transfers.front();
        // Connected after the run's own wait: runs once whatever it queued is queued.
        QObject::connect(transfer, &norvik::HttpTransfer::finished, transfer,
                         [transfer] { QCoreApplication::removePostedEvents(transfer); });
        QTRY_VERIFY_WITH_TIMEOUT(trace.lines.contains(QStringLiteral("end")), 10000);
        QCOMPARE(trace.lines, (QStringList{QStringLiteral("start"), QStringLiteral("response {\"toplam\":7}"),
                                           QStringLiteral("end")}));
        // The run must also have let go of the engine, not merely called onEnd.
        QVERIFY(!engine.busy());
    }

    void failureStatusesAreRetriedThreeTimes()
    {
        const std::string path = "/keral/admin/kullanicilar/toplamlar";
        const FJson failing = {{"status", 503}, {"body", {{"baslik", "Meşgul"}, {"mesaj", "Sonra"}}}};
        // One failing reply for each attempt, so that none of them gets the fixture's normal
        // answer and succeeds.
        m_server.script(QString::fromStdString(path), FJson::array({failing, failing, failing}));
        NorvikRequestEngine engine(QString::fromStdString(path), OJson::object());
        Trace trace;
        trace.attach(engine);
        run(engine);
        QCOMPARE(trace.lines, (QStringList{QStringLiteral("start"), QStringLiteral("error"), QStringLiteral("end")}));
        // Three attempts failed but there is one error event: failures that are followed by
        // another attempt are not reported to the callbacks.
        QCOMPARE(trace.errors.size(), 1);
        QCOMPARE(trace.errors[0].errors.size(), 1);
        QCOMPARE(trace.errors[0].errors[0].baslik, std::optional<QString>(QStringLiteral("Meşgul")));
        const QList<double> at = arrivals(path);
        QCOMPARE(at.size(), 3);
        // The pause between attempts is measured by when the requests arrived. Only a lower limit
        // is checked, so a slow machine does not fail the test.
        QVERIFY2(at[1] - at[0] >= 299 && at[2] - at[1] >= 299,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(at[0]).arg(at[1]).arg(at[2])));

        // A later success ends the retries.
        m_server.reset();
        // The second attempt succeeds, so two requests arrive, the third attempt is not made, and
        // the first failure never reaches onError.
        m_server.script(QString::fromStdString(path), FJson::array({failing, {{"body", {{"toplam", 3}}}}}));
        Trace second;
        second.attach(engine);
        // The lists stay with the engine from one run to the next. Without clearing them the first
        // trace would go on recording.
        engine.onStart.clear();
        engine.onResponse.clear();
        engine.onError.clear();
        engine.onEnd.clear();
        second.attach(engine);
        run(engine);
        QCOMPARE(second.lines, (QStringList{QStringLiteral("start"), QStringLiteral("response {\"toplam\":3}"),
                                            QStringLiteral("end")}));
        QCOMPARE(arrivals(path).size(), 2);
    }

    // Refused with fail(), or by a callback's own fault (a throw): either way the run
    // fails once, without retry, and no later onResponse callback runs.
    void aFailingOnResponseIsNotRetried_data()
    {
        QTest::addColumn<bool>("throws");
        QTest::newRow("fail()") << false;
        QTest::newRow("thrown") << true;
    }
    void aFailingOnResponseIsNotRetried()
    {
        QFETCH(bool, throws);
        NorvikRequestEngine engine(QStringLiteral("/liste"), OJson::object());
        Trace trace;
        // Added before the trace, so a missing "response" line shows that the callbacks after the
        // failing one were skipped.
        engine.onResponse << [throws](NorvikRequestEngine &, NorvikRequestResponse &r) {
            if (throws)
                (void)r.result->at("sonuc").at("liste"); // the reply has no such shape
            else if (!r.result->contains("sonuc"))
                r.fail(QStringLiteral("the reply has no \"sonuc\""));
        };
        trace.attach(engine);
        run(engine);
        QCOMPARE(trace.lines, (QStringList{QStringLiteral("start"), QStringLiteral("error"), QStringLiteral("end")}));
        // A failure in a callback is not one of the HTTP client, so the request is not sent again.
        QCOMPARE(arrivals("/liste").size(), 1);
        // Both ways name the missing key: fail() passes on its own text, and the JSON library's
        // exception for at() contains the key that was not found.
        QVERIFY(trace.errors[0].errors[0].mesaj->contains(QStringLiteral("sonuc")));
    }

    void callbackListsChangedDuringARunDoNotBreakIt()
    {
        NorvikRequestEngine engine(QStringLiteral("/liste"), OJson::object());
        QStringList seen;
        // This callback removes its own entry while it is running. "second" still runs afterwards
        // although it was removed too, and "added" has to wait for the next run.
        engine.onStart << [&](NorvikRequestEngine &e) {
            seen << QStringLiteral("first");
            e.onStart.clear(); // removes itself and the next one while the list runs
            e.onStart << [&](NorvikRequestEngine &) { seen << QStringLiteral("added"); };
            // The turn of onEnd has not come yet, so this change takes effect in the same run:
            // "old end" is never seen.
            e.onEnd.clear();
            e.onEnd << [&](NorvikRequestEngine &) { seen << QStringLiteral("end added by onStart"); };
        };
        engine.onStart << [&](NorvikRequestEngine &) { seen << QStringLiteral("second"); };
        // Adds one more "late" on every run. The first run shows none, the second shows the one
        // added in the first, and a third would show two.
        engine.onResponse << [&](NorvikRequestEngine &e, NorvikRequestResponse &) {
            seen << QStringLiteral("response");
            e.onResponse.append(
                [&](NorvikRequestEngine &, NorvikRequestResponse &) { seen << QStringLiteral("late"); });
        };
        engine.onEnd << [&](NorvikRequestEngine &) { seen << QStringLiteral("old end"); };
        run(engine);
        // A list runs as it was when its turn came.
        QCOMPARE(seen, (QStringList{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("response"),
                                    QStringLiteral("end added by onStart")}));
        // The second run starts with the changed lists: onStart holds just "added", and onResponse
        // holds "response" and one "late".
        seen.clear();
        run(engine);
        QCOMPARE(seen, (QStringList{QStringLiteral("added"), QStringLiteral("response"), QStringLiteral("late"),
                                    QStringLiteral("end added by onStart")}));
    }

    void theCancelTokenEndsTheAttemptWithoutRetry()
    {
        // Far longer than the test is willing to wait, so the run can end in time only through the
        // cancel token.
        m_server.script(QStringLiteral("/yavas"), FJson::array({{{"delayMs", 5000}}}));
        NorvikRequestEngine engine(QStringLiteral("/yavas"), OJson::object());
        Trace trace;
        trace.attach(engine);
        bool ended = false;
        QElapsedTimer timer;
        timer.start();
        // The task is not awaited, since the token has to be used while the run is still going on;
        // "ended" tells when it is over.
        auto running = engine.start().then([&] { ended = true; });
        // Waits until the server has the request, so that the token stops an attempt in progress
        // and not one that was never sent.
        QTRY_COMPARE(arrivals("/yavas").size(), 1);
        engine.cancelToken->cancel();
        QTRY_VERIFY(ended);
        // Below the scripted 5000 ms, which shows that the run did not simply wait for the reply.
        QVERIFY(timer.elapsed() < 4000);
        QCOMPARE(trace.lines, (QStringList{QStringLiteral("start"), QStringLiteral("error"), QStringLiteral("end")}));
        QVERIFY(trace.errors[0].errors[0].mesaj->contains(QStringLiteral("cancelled")));
        QTest::qWait(700); // longer than a retry delay
        QCOMPARE(arrivals("/yavas").size(), 1);
    }

    void aFailingOnErrorEndsTheRunThere()
    {
        m_server.script(QStringLiteral("/bozuk"), FJson::array({{{"status", 400}}}));
        NorvikRequestEngine engine(QStringLiteral("/bozuk"), OJson::object());
        // With no retries the first failure goes straight to onError, which keeps this test short.
        engine.retryCount = 0;
        Trace trace;
        trace.attach(engine);
        // Put in front of the trace's callback, so the missing "error" line shows that the rest of
        // the list did not run.
        engine.onError.prepend(
            [](NorvikRequestEngine &, const NorvikErrors &) { throw std::runtime_error("from onError"); });
        QByteArray thrown;
        // Catches the exception where the run is awaited. The coroutine uses its captures by
        // reference, which works because the lambda and the locals stay in place until waitFor()
        // returns.
        auto starter = [&]() -> QCoro::Task<> {
            try {
                co_await engine.start();
            } catch (const std::runtime_error &e) {
                thrown = e.what();
            }
        };
        QCoro::waitFor(starter());
        QCOMPARE(thrown, QByteArray("from onError"));
        QCOMPARE(trace.lines, QStringList(QStringLiteral("start"))); // neither the later onError nor onEnd
    }

    void withoutASocketNothingIsSentOrRetried()
    {
        norvik::NorvikCoreService::setSocket(nullptr);
        // Gives the later tests a socket again, even when a check below returns early.
        auto restore = qScopeGuard([] { norvik::NorvikCoreService::setSocket(http_test::idleSocket()); });
        NorvikRequestEngine engine(QStringLiteral("/liste"), OJson::object());
        Trace trace;
        trace.attach(engine);
        run(engine);
        QCOMPARE(trace.lines, (QStringList{QStringLiteral("start"), QStringLiteral("error"), QStringLiteral("end")}));
        QVERIFY(m_server.received().empty());
    }

    void queueStartsFiveOnLaterTurnsThenByPriority()
    {
        NorvikRequestQueue queue;
        Gate gate;
        // Declared after the queue and the gate, so it runs before either is destroyed, also when
        // a check fails. The actions still waiting then refer to objects that exist.
        auto drain = qScopeGuard([&] { settle(queue, gate); });
        const int priorities[7] = {1, 1, 1, 1, 1, 3, 7}; // ids 0..6
        for (int id = 0; id < 7; ++id)
            queue.enqueue(gate.action(id), priorities[id]);
        QVERIFY(gate.started.isEmpty()); // never within enqueue
        // The five places are already counted as taken inside enqueue, although none of the
        // actions has begun.
        QCOMPARE(queue.runningCount, 5);
        QTRY_COMPARE(gate.started, (QList<int>{0, 1, 2, 3, 4}));
        // Time for a sixth action to begin if the limit did not hold.
        QTest::qWait(50);
        QCOMPARE(gate.started.size(), 5);
        // The two waiting ones start one by one, the higher priority first.
        gate.release(2);
        // The place freed by id 2 goes to id 6 with priority 7. Id 5 with priority 3 was queued
        // earlier but has to wait for the next free place.
        QTRY_COMPARE(gate.started.size(), 6);
        QCOMPARE(gate.started.last(), 6);
        QCOMPARE(queue.runningCount, 5);
        gate.release(0);
        QTRY_COMPARE(gate.started.size(), 7);
        QCOMPARE(gate.started.last(), 5);
    }

    void equalPrioritiesKeepTheirOrder()
    {
        NorvikRequestQueue queue;
        Gate gate;
        auto drain = qScopeGuard([&] { settle(queue, gate); });
        // Fills all five places, so that the three tasks added next have to wait and are sorted.
        for (int id = 0; id < 5; ++id)
            queue.enqueue(gate.action(id), 100);
        QTRY_COMPARE(gate.started.size(), 5);
        queue.enqueue(gate.action(10), 0);
        queue.enqueue(gate.action(11), 10);
        queue.enqueue(gate.action(12), 10);
        for (int id = 0; id < 5; ++id)
            gate.release(id);
        QTRY_COMPARE(gate.started.size(), 8);
        // The first five entries are the fillers. Of the rest, 11 and 12 share priority 10 and
        // keep the order in which they were added, while 10 was added first but has priority 0.
        QCOMPARE(gate.started.mid(5), (QList<int>{11, 12, 10}));
        for (int id : {10, 11, 12})
            gate.release(id);
        QTRY_COMPARE(queue.runningCount, 0);
    }

    void aFailedActionFreesItsPlace()
    {
        NorvikRequestQueue queue;
        // With a single place, each action can begin only if the failed one before it gave the
        // place back.
        queue.maxConcurrent = 1;
        Gate gate;
        auto drain = qScopeGuard([&] { settle(queue, gate); });
        queue.enqueue(gate.action(0, true));
        // There is no co_await or co_return in this body, so it is a plain function: the exception
        // leaves the call itself and there is never a task to wait for. The action before it fails
        // inside its task, so both ways are covered.
        queue.enqueue([]() -> QCoro::Task<> { throw std::runtime_error("fails before it awaits"); });
        queue.enqueue(gate.action(2));
        QTRY_COMPARE(gate.started, QList<int>{0});
        gate.release(0);
        // Id 2 can start only after both failures have been dealt with, the one inside a task and
        // the one thrown by the call.
        QTRY_COMPARE(gate.started, (QList<int>{0, 2}));
        gate.release(2);
        QTRY_COMPARE(queue.runningCount, 0);
        QVERIFY(queue.tasks.isEmpty());
    }

    void aTaskWhoseTagRunsIsDropped()
    {
        NorvikRequestQueue queue;
        // Set up before the first enqueue, so that no drop can be missed.
        QSignalSpy dropped(&queue, &NorvikRequestQueue::taskDropped);
        Gate gate;
        auto drain = qScopeGuard([&] { settle(queue, gate); });
        queue.enqueue(gate.action(0), 10, QStringLiteral("kullanicilarListe"));
        queue.enqueue(gate.action(1), 10, QStringLiteral("kullanicilarListe"));
        queue.enqueue(gate.action(2), 0, QStringLiteral("baska"));
        // Id 1 is dropped rather than kept waiting, because id 0 runs under the same tag. Id 2 has
        // another tag and starts although its priority is lower.
        QTRY_COMPARE(gate.started, (QList<int>{0, 2}));
        QCOMPARE(dropped.size(), 1);
        QVERIFY(queue.activeTags.contains(QStringLiteral("kullanicilarListe")));
        gate.release(0);
        // The tag is given back only once the action has ended, which takes further turns of the
        // event loop after the release.
        QTRY_VERIFY(!queue.activeTags.contains(QStringLiteral("kullanicilarListe")));
        // Once the running one has ended, the tag may run again.
        queue.enqueue(gate.action(3), 10, QStringLiteral("kullanicilarListe"));
        QTRY_COMPARE(gate.started, (QList<int>{0, 2, 3}));
        gate.release(2);
        gate.release(3);
        QTRY_COMPARE(queue.runningCount, 0);
        QVERIFY(queue.activeTags.isEmpty());
    }

    void queuedEnginesOfOneTagCoalesce()
    {
        // The delay keeps the first run busy while the queue deals with the other two.
        m_server.script(QStringLiteral("/keral/admin/kullanicilar/liste"), FJson::array({{{"delayMs", 200}}}));
        NorvikRequestEngine engine(QStringLiteral("/keral/admin/kullanicilar/liste"), OJson::object());
        Trace trace;
        trace.attach(engine);
        // The same engine is queued three times under one tag. The first run holds the tag and the
        // other two are dropped, which leaves one request and one "start".
        for (int i = 0; i < 3; ++i)
            engine.startWithQueue(10, QStringLiteral("kullanicilarListe"));
        QTRY_VERIFY(trace.lines.contains(QStringLiteral("end")));
        // This is the shared queue, not a local one. Waiting for it to become idle keeps the run
        // from outliving the engine and trace of this test.
        QTRY_COMPARE(NorvikRequestQueue::instance().runningCount, 0);
        QCOMPARE(arrivals("/keral/admin/kullanicilar/liste").size(), 1);
        QCOMPARE(trace.lines.count(QStringLiteral("start")), 1);
    }

    // Last: it stops the server.
    void anUnreachableServerCostsThreeAttempts()
    {
        m_server.stop();
        // The stopped server cannot record anything, so the attempts are counted on the client's
        // side, by the replies its network manager reports as finished.
        QList<qint64> attempts;
        QElapsedTimer clock;
        clock.start();
        auto watch = QObject::connect(&norvik::sharedHttpClient().network(), &QNetworkAccessManager::finished,
                                      [&](QNetworkReply *) { attempts << clock.elapsed(); });
        NorvikRequestEngine engine(QStringLiteral("/liste"), OJson::object());
        Trace trace;
        trace.attach(engine);
        run(engine);
        // The handler writes to local variables, while the network manager lives on after this
        // test.
        QObject::disconnect(watch);
        QCOMPARE(trace.lines, (QStringList{QStringLiteral("start"), QStringLiteral("error"), QStringLiteral("end")}));
        QCOMPARE(trace.errors[0].errors.size(), 1);
        QCOMPARE(attempts.size(), 3);
        // These are the times at which the attempts ended. Each gap holds the pause and the next
        // failing attempt, so it cannot be shorter than the pause alone.
        QVERIFY2(attempts[1] - attempts[0] >= 299 && attempts[2] - attempts[1] >= 299,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(attempts[0]).arg(attempts[1]).arg(attempts[2])));
    }
};

// Creates the application object before the test object, which the event loops and network classes
// used above need.
QTEST_MAIN(TstRequestEngine)
#include "tst_request_engine.moc"
