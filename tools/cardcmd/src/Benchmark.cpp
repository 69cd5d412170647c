// The timing recorder: marks are queued by any thread (card library callbacks, tasks, DMA benchmark
// threads) under the queue lock only; the writer thread turns each into two CSV rows so that the file
// describes steps, and Show evaluates such a file.
#include <cardcmd/Benchmark.h>

#include <sys/time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

CBenchmark g_bench;

namespace {

std::uint64_t wallMicros() {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return static_cast<std::uint64_t>(tv.tv_sec) * 1000000u + static_cast<std::uint64_t>(tv.tv_usec);
}

// Bits moved by one transfer of a column's mark.
double bitsOf(int column) {
    if (column <= 12)
        return 16588800.0;
    if (column <= 14)
        return 66355200.0;
    return 3276800.0;
}

} // namespace

CBenchmark::CBenchmark(const char* file) : m_FileName(file ? file : "bench.csv") {
    m_Writer = std::thread([this] { threadProc(); });
}

CBenchmark::~CBenchmark() {
    StopThreads();
    m_Stop = true;
    {
        std::lock_guard<std::mutex> lock(m_CounterLock);
        ++m_FirstCount;
        ++m_SecondCount;
    }
    m_FirstField.notify_all();
    m_SecondField.notify_all();
    {
        std::lock_guard<std::mutex> lock(m_QueueLock);
        m_QueueSignal.notify_all();
    }
    if (m_Writer.joinable()) {
        // The writer is given 500 ms; it is still joined after that (its rows and the file are ours),
        // since releasing the recorder under a running writer is not an option.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        bool done = false;
        while (!done && std::chrono::steady_clock::now() < until) {
            std::unique_lock<std::mutex> lock(m_QueueLock);
            done = m_Queue.empty();
            if (!done)
                m_QueueSignal.wait_for(lock, std::chrono::milliseconds(10));
        }
        if (!done)
            fprintf(stderr, "bench: waiting for the writer to end\n");
        m_Writer.join();
    }
    std::lock_guard<std::mutex> lock(m_FileLock);
    if (m_File)
        fclose(m_File);
    m_File = nullptr;
}

int CBenchmark::Mark(unsigned index, unsigned value) {
    if (index >= BENCH_MARKS)
        return -1;
    {
        std::lock_guard<std::mutex> lock(m_QueueLock);
        Record r;
        memcpy(r.marks, m_Current, sizeof r.marks);
        r.marks[index] = static_cast<std::uint8_t>(value);
        r.time = wallMicros();
        m_Queue.push_back(r);
        memcpy(m_Current, r.marks, sizeof m_Current);
    }
    m_QueueSignal.notify_all();
    return 0;
}

void CBenchmark::openDefault() {
    if (m_FileAsked)
        return;
    m_FileAsked = true;
    m_File = fopen(m_FileName.c_str(), "w+");
}

int CBenchmark::SetFile(const char* name) {
    std::lock_guard<std::mutex> lock(m_FileLock);
    if (m_File)
        fclose(m_File);
    m_FileAsked = true;
    m_FileName = name ? name : "bench.csv";
    m_File = fopen(m_FileName.c_str(), "a+");
    return m_File ? 0 : -1;
}

void CBenchmark::SetEnable(bool on) {
    if (on) {
        std::lock_guard<std::mutex> lock(m_FileLock);
        openDefault();
    }
    m_Enable = on;
    if (!on) {
        std::lock_guard<std::mutex> lock(m_CounterLock);
        m_FirstField.notify_all();
        m_SecondField.notify_all();
    }
}

void CBenchmark::CountField(int field) {
    std::lock_guard<std::mutex> lock(m_CounterLock);
    if (field & 1) {
        ++m_SecondCount;
        m_SecondField.notify_all();
    } else {
        ++m_FirstCount;
        m_FirstField.notify_all();
    }
}

bool CBenchmark::WaitField(int parity) {
    std::unique_lock<std::mutex> lock(m_CounterLock);
    std::uint64_t& count = parity ? m_SecondCount : m_FirstCount;
    std::condition_variable& signal = parity ? m_SecondField : m_FirstField;
    const std::uint64_t seen = count;
    // Slices of 100 ms: a benchmark thread waiting for syncs that never come still sees the end.
    while (count == seen && !m_Stop.load() && m_Enable.load())
        signal.wait_for(lock, std::chrono::milliseconds(100));
    return m_Stop.load() || !m_Enable.load();
}

void CBenchmark::writeRows(const Record& previous, const Record& record) {
    std::lock_guard<std::mutex> lock(m_FileLock);
    FILE* out = m_File ? m_File : stderr;
    const Record* rows[2] = {&previous, &record};
    const std::uint64_t times[2] = {record.time - 1 - m_BaseTime, record.time - m_BaseTime};
    for (int k = 0; k < 2; ++k) {
        fprintf(out, "%llu, ", static_cast<unsigned long long>(times[k]));
        for (int i = 0; i < BENCH_MARKS; ++i)
            fprintf(out, "%u, ", rows[k]->marks[i]);
        fprintf(out, "\n");
    }
    fflush(out);
}

void CBenchmark::threadProc() {
    for (;;) {
        Record r;
        {
            std::unique_lock<std::mutex> lock(m_QueueLock);
            if (m_Queue.empty()) {
                // Records queued before the end are still written: marks made just before exit count.
                if (m_Stop.load())
                    return;
                m_QueueSignal.wait_for(lock, std::chrono::seconds(1));
                continue;
            }
            r = m_Queue.front();
        }
        if (m_BaseTime == 0)
            m_BaseTime = r.time - 1;
        if (m_Enable.load())
            writeRows(m_LastWritten, r);
        m_LastWritten = r;
        {
            std::lock_guard<std::mutex> lock(m_QueueLock);
            m_Queue.pop_front();
        }
        m_QueueSignal.notify_all();
    }
}

void CBenchmark::ThreadEnded() {
    std::lock_guard<std::mutex> lock(m_ThreadsLock);
    --m_Threads;
    m_ThreadsDone.notify_all();
}

void CBenchmark::StopThreads() {
    if (m_Threads.load() == 0)
        return;
    SetEnable(false);
    std::unique_lock<std::mutex> lock(m_ThreadsLock);
    while (m_Threads.load() != 0)
        if (m_ThreadsDone.wait_for(lock, std::chrono::seconds(10)) == std::cv_status::timeout)
            fprintf(stderr, "bench: waiting for %d DMA benchmark threads\n", m_Threads.load());
}

void CBenchmark::Show() {
    std::lock_guard<std::mutex> lock(m_FileLock);
    openDefault();
    if (!m_File)
        return;
    struct Column {
        unsigned value = 0;
        std::uint64_t changed = 0;
        bool started = false; // a first change was seen
        long long sum = 0, min = 0, max = 0, count = 0;
    } col[BENCH_MARKS];
    bool first = true;
    std::uint64_t lastTime = 0;
    fflush(m_File);
    fseek(m_File, 0, SEEK_SET);
    std::vector<char> line(4096);
    while (fgets(line.data(), static_cast<int>(line.size()), m_File)) {
        std::uint64_t fields[1 + BENCH_MARKS];
        int n = 0;
        for (char* p = line.data(); *p && n < 1 + BENCH_MARKS;) {
            char* end = strchr(p, ',');
            if (end)
                *end = '\0';
            char* q = p;
            while (*q == ' ' || *q == '\t')
                ++q;
            if (*q && *q != '\n' && *q != '\r')
                fields[n++] = strtoull(q, nullptr, 10);
            if (!end)
                break;
            p = end + 1;
        }
        if (n == 0)
            continue;
        const std::uint64_t t = fields[0];
        if (!first && t < lastTime)
            continue;
        lastTime = t;
        for (int c = 0; c + 1 < n; ++c) {
            const unsigned v = static_cast<std::uint8_t>(fields[c + 1]);
            Column& k = col[c];
            if (first) {
                k.value = v;
                continue;
            }
            if (v == k.value)
                continue;
            if (k.started && (c <= 3 || k.value != 0)) {
                const long long len = static_cast<long long>(t - k.changed);
                if (len == 0) {
                    printf("Data may be invalid %d) %lld->%lld state:%d->%d\n", c,
                           static_cast<long long>(k.changed), static_cast<long long>(t), k.value, v);
                } else {
                    k.sum += len;
                    k.min = k.count ? std::min(k.min, len) : len;
                    k.max = k.count ? std::max(k.max, len) : len;
                    ++k.count;
                }
            }
            k.started = true;
            k.value = v;
            k.changed = t;
        }
        first = false;
    }
    fseek(m_File, 0, SEEK_END);
    for (int c = 0; c < BENCH_MARKS; ++c) {
        const Column& k = col[c];
        if (k.count == 0) {
            printf("Result %d count=%lld\n", c, 0LL);
            continue;
        }
        printf("Result %d count=%lld ave.%lldusec max.%lldusec min.%lldusec\n", c, k.count, k.sum / k.count,
               k.max, k.min);
        if (c >= 4) {
            const double b = bitsOf(c);
            printf("    ave.%fMbps max.%fMbps min.%fMbps\n", static_cast<double>(k.count) * b / k.sum,
                   b / k.min, b / k.max);
        }
    }
    fflush(stdout);
}
