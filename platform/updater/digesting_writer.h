#pragma once
// Appends the received bytes of the files on their way to their partial files and
// feeds them to their digests, on a thread of its own at a lower priority: the
// download's thread then only receives and decrypts, and its rate does not wait on the
// digest while the pool has room. Bytes go over in chunks of a fixed pool, so that
// writes are few and large and the memory held is bounded; when every chunk is taken,
// the download's thread waits for one, and its transfers wait with it.
//
// Each file's bytes are written and hashed in the order they were given; a write that
// fails stops that file's writing and hashing and is reported by error().

#include <updater/blake2b.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace norvik::updater {

class DigestingWriter
{
public:
    // Smaller chunks cost more to hand over, larger ones fall out of the cache before
    // they are hashed (bench/updater). Sixteen hold 4 MiB: one being filled for each file
    // on its way, the rest queued.
    static constexpr std::size_t kChunkBytes = 256 * 1024;
    static constexpr std::size_t kChunks = 16;

private:
    struct Chunk;

public:
    // One file's bytes: appended to `fd` and added to `hash`. Both must stay valid until
    // the stream's finish() has reported, or flush() has returned, and the stream too.
    class Stream
    {
    public:
        Stream(int fd, Blake2b *hash) : m_fd(fd), m_hash(hash) {}
        void setHash(Blake2b *hash) { m_hash = hash; } // after flush()

    private:
        friend class DigestingWriter;
        int m_fd;
        Blake2b *m_hash;
        Chunk *m_open = nullptr; // being filled, on the download's thread
        std::size_t m_filled = 0;
        int m_error = 0; // errno of a failed write; under the writer's lock
    };

    DigestingWriter();
    // Writes and hashes what was handed over, then ends the thread.
    ~DigestingWriter();
    DigestingWriter(const DigestingWriter &) = delete;
    DigestingWriter &operator=(const DigestingWriter &) = delete;

    // Hands bytes over; false when an earlier write of the stream failed.
    [[nodiscard]] bool append(Stream &stream, const char *data, std::size_t size);
    // Hands the rest over; `done` runs on the writer's thread once every byte of the
    // stream is written and hashed (or its writing failed).
    void finish(Stream &stream, std::function<void()> done);
    // Hands the rest over and waits until every byte handed over, of any stream, is
    // written and hashed: the stream's file and digest may then be touched again.
    void flush(Stream &stream);
    // errno of the stream's first failed write, or 0.
    [[nodiscard]] int error(const Stream &stream) const;

private:
    struct Item
    {
        Stream *stream = nullptr;
        Chunk *chunk = nullptr; // null: the stream's end
        std::size_t size = 0;
        std::function<void()> done;
    };

    void submit(Stream &stream);
    Chunk *takeChunk();
    void work();
    void write(Stream &stream, const char *data, std::size_t size);

    std::vector<std::unique_ptr<Chunk>> m_pool;
    mutable std::mutex m_lock;
    std::condition_variable m_changed; // an item queued, a chunk freed, the queue emptied
    std::vector<Chunk *> m_free;
    std::deque<Item> m_queue;
    bool m_busy = false; // the thread is writing or hashing an item it took
    bool m_ending = false;
    std::thread m_thread;
};

} // namespace norvik::updater
