// The download's writer: the bytes of several files handed over in pieces of every size,
// interleaved, come out in order in each file and in each digest, through a pool far
// smaller than what passes; a file that cannot be written fails alone; flush() leaves
// every byte handed over in its file.
#include "release_fixture.h"
#include <updater/digesting_writer.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace norvik::updater;

namespace {

constexpr std::size_t kChunk = DigestingWriter::kChunkBytes;

struct File
{
    QByteArray content;
    int fd = -1;
    Blake2b hash;
    std::unique_ptr<DigestingWriter::Stream> stream;
    std::size_t handed = 0;
};

} // namespace

class TstUpdateWriter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Piece sizes that meet a chunk's end in every way: one byte, a chunk less one, a
    // chunk, a chunk and one, and pieces longer than the whole pool; four files at once
    // as the download has them, with several times the pool's bytes in each.
    void piecesComeOutInOrder_data()
    {
        QTest::addColumn<QList<qsizetype>>("pieces"); // used in turn, per file
        QTest::newRow("small, odd") << QList<qsizetype>{1, 7, 4093, 16384, 3};
        QTest::newRow("around a chunk's end")
            << QList<qsizetype>{qsizetype(kChunk) - 1, 1, qsizetype(kChunk), qsizetype(kChunk) + 1, 2};
        QTest::newRow("longer than the pool")
            << QList<qsizetype>{qsizetype(kChunk * DigestingWriter::kChunks) + 5, 100};
    }

    void piecesComeOutInOrder()
    {
        QFETCH(QList<qsizetype>, pieces);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const qsizetype size = qsizetype(kChunk * DigestingWriter::kChunks) * 3 + 12345;
        std::vector<std::unique_ptr<File>> files;
        for (int i = 0; i < 4; ++i) {
            auto &f = files.emplace_back(std::make_unique<File>());
            f->content = release_fixture::bytes(quint32(70 + i), size + i * 1001);
            f->fd = ::open(QFile::encodeName(dir.filePath(QString::number(i))).constData(),
                           O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            QVERIFY(f->fd >= 0);
            f->stream = std::make_unique<DigestingWriter::Stream>(f->fd, &f->hash);
        }
        std::atomic<int> finished = 0;
        {
            DigestingWriter writer;
            for (qsizetype turn = 0, left = qsizetype(files.size()); left > 0; ++turn) {
                left = 0;
                for (std::size_t i = 0; i < files.size(); ++i) {
                    File &f = *files[i];
                    const std::size_t n =
                        std::min<std::size_t>(std::size_t(pieces[(turn + qsizetype(i)) % pieces.size()]),
                                              std::size_t(f.content.size()) - f.handed);
                    if (n == 0)
                        continue;
                    QVERIFY(writer.append(*f.stream, f.content.constData() + f.handed, n));
                    f.handed += n;
                    if (f.handed == std::size_t(f.content.size()))
                        writer.finish(*f.stream, [&finished] { ++finished; });
                    else
                        ++left;
                }
            }
        } // the writer's end writes what it holds
        QCOMPARE(finished.load(), int(files.size()));
        for (std::size_t i = 0; i < files.size(); ++i) {
            File &f = *files[i];
            ::close(f.fd);
            QFile written(dir.filePath(QString::number(i)));
            QVERIFY(written.open(QIODevice::ReadOnly));
            QVERIFY2(written.readAll() == f.content, qPrintable(QStringLiteral("file %1").arg(i)));
            QCOMPARE(f.hash.result().toBase64(), release_fixture::digest(f.content));
        }
    }

    // A full disk fails its file: later pieces are refused, its end is still reported,
    // and a file beside it is written whole.
    void failedWriteFailsItsFileAlone()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        File full;
        full.fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
        if (full.fd < 0)
            QSKIP("no /dev/full here");
        full.stream = std::make_unique<DigestingWriter::Stream>(full.fd, &full.hash);
        File good;
        good.content = release_fixture::bytes(80, qsizetype(kChunk) * 5 + 9);
        good.fd = ::open(QFile::encodeName(dir.filePath(QStringLiteral("good"))).constData(),
                         O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        QVERIFY(good.fd >= 0);
        good.stream = std::make_unique<DigestingWriter::Stream>(good.fd, &good.hash);

        DigestingWriter writer;
        const QByteArray piece = release_fixture::bytes(81, qsizetype(kChunk));
        QVERIFY(writer.append(*full.stream, piece.constData(), std::size_t(piece.size())));
        writer.flush(*full.stream);
        QCOMPARE(writer.error(*full.stream), ENOSPC);
        QVERIFY(!writer.append(*full.stream, piece.constData(), 10));
        std::atomic<bool> ended = false;
        writer.finish(*full.stream, [&ended] { ended = true; });

        QVERIFY(writer.append(*good.stream, good.content.constData(), std::size_t(good.content.size())));
        writer.flush(*good.stream);
        QVERIFY(ended);
        QCOMPARE(writer.error(*good.stream), 0);
        QCOMPARE(QFileInfo(dir.filePath(QStringLiteral("good"))).size(), good.content.size());
        QCOMPARE(good.hash.result().toBase64(), release_fixture::digest(good.content));
        ::close(full.fd);
        ::close(good.fd);
    }

    // What the download relies on when it stops or starts a file over: after flush()
    // the file holds every byte handed over, the part of a chunk still being filled too.
    void flushLeavesEveryByteInTheFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("partial"));
        File f;
        f.content = release_fixture::bytes(90, qsizetype(kChunk) * 2 + 777);
        f.fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        QVERIFY(f.fd >= 0);
        f.stream = std::make_unique<DigestingWriter::Stream>(f.fd, &f.hash);
        DigestingWriter writer;
        QVERIFY(writer.append(*f.stream, f.content.constData(), std::size_t(f.content.size())));
        writer.flush(*f.stream);
        QCOMPARE(QFileInfo(path).size(), f.content.size());
        QCOMPARE(f.hash.result().toBase64(), release_fixture::digest(f.content));
        // Another digest for what comes after, as when a server sends the whole file again.
        Blake2b again;
        f.stream->setHash(&again);
        QVERIFY(writer.append(*f.stream, "tail", 4));
        writer.flush(*f.stream);
        QCOMPARE(again.result().toBase64(), release_fixture::digest("tail"));
        QCOMPARE(QFileInfo(path).size(), f.content.size() + 4);
        ::close(f.fd);
    }
};

QTEST_GUILESS_MAIN(TstUpdateWriter)
#include "tst_update_writer.moc"
