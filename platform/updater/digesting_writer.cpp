#include <updater/digesting_writer.h>

#include <cerrno>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

namespace norvik::updater {

namespace {
// The writer's thread yields to the one that receives and to the window: writing and
// hashing catch up in their gaps, and the pool bounds how far behind they may fall. Ten
// steps down still leave it about a tenth of a core that others also want: slowed on a
// busy machine, never stopped.
constexpr int kNiceness = 10;
} // namespace

struct DigestingWriter::Chunk
{
    char bytes[kChunkBytes];
};

DigestingWriter::DigestingWriter()
{
    m_pool.reserve(kChunks);
    for (std::size_t i = 0; i < kChunks; ++i)
        m_free.push_back(m_pool.emplace_back(std::make_unique<Chunk>()).get());
    m_thread = std::thread([this] { work(); });
}

DigestingWriter::~DigestingWriter()
{
    {
        const std::lock_guard lock(m_lock);
        m_ending = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

bool DigestingWriter::append(Stream &stream, const char *data, std::size_t size)
{
    if (error(stream) != 0)
        return false;
    while (size > 0) {
        if (!stream.m_open) {
            stream.m_open = takeChunk();
            stream.m_filled = 0;
        }
        const std::size_t n = std::min(size, kChunkBytes - stream.m_filled);
        std::memcpy(stream.m_open->bytes + stream.m_filled, data, n);
        stream.m_filled += n;
        data += n;
        size -= n;
        if (stream.m_filled == kChunkBytes)
            submit(stream);
    }
    return true;
}

void DigestingWriter::finish(Stream &stream, std::function<void()> done)
{
    submit(stream);
    {
        const std::lock_guard lock(m_lock);
        m_queue.push_back(Item{&stream, nullptr, 0, std::move(done)});
    }
    m_changed.notify_all();
}

void DigestingWriter::flush(Stream &stream)
{
    submit(stream);
    std::unique_lock lock(m_lock);
    m_changed.wait(lock, [this] { return m_queue.empty() && !m_busy; });
}

int DigestingWriter::error(const Stream &stream) const
{
    const std::lock_guard lock(m_lock);
    return stream.m_error;
}

// Queues the stream's open chunk, when it holds anything.
void DigestingWriter::submit(Stream &stream)
{
    if (!stream.m_open)
        return;
    Chunk *chunk = std::exchange(stream.m_open, nullptr);
    if (stream.m_filled == 0) {
        const std::lock_guard lock(m_lock);
        m_free.push_back(chunk);
        return;
    }
    {
        const std::lock_guard lock(m_lock);
        m_queue.push_back(Item{&stream, chunk, std::exchange(stream.m_filled, 0), {}});
    }
    m_changed.notify_all();
}

DigestingWriter::Chunk *DigestingWriter::takeChunk()
{
    std::unique_lock lock(m_lock);
    m_changed.wait(lock, [this] { return !m_free.empty(); });
    Chunk *chunk = m_free.back();
    m_free.pop_back();
    return chunk;
}

void DigestingWriter::work()
{
    // Linux gives each thread a niceness of its own; one that cannot be set is no fault.
    setpriority(PRIO_PROCESS, id_t(gettid()), kNiceness);
    std::unique_lock lock(m_lock);
    for (;;) {
        m_changed.wait(lock, [this] { return !m_queue.empty() || m_ending; });
        if (m_queue.empty())
            return; // ending, and everything handed over is done
        Item item = std::move(m_queue.front());
        m_queue.pop_front();
        m_busy = true;
        const bool failed = item.stream->m_error != 0;
        lock.unlock();
        if (item.chunk && !failed)
            write(*item.stream, item.chunk->bytes, item.size);
        if (item.done)
            item.done();
        lock.lock();
        if (item.chunk)
            m_free.push_back(item.chunk);
        m_busy = false;
        m_changed.notify_all();
    }
}

void DigestingWriter::write(Stream &stream, const char *data, std::size_t size)
{
    const char *at = data;
    for (std::size_t left = size; left > 0;) {
        const ssize_t n = ::write(stream.m_fd, at, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int why = n < 0 ? errno : ENOSPC;
            const std::lock_guard lock(m_lock);
            stream.m_error = why;
            return;
        }
        at += n;
        left -= std::size_t(n);
    }
    stream.m_hash->add(data, size);
}

} // namespace norvik::updater
