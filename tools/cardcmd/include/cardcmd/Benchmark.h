// The console's one timing recorder: code anywhere marks events as (index, value) pairs, a writer
// thread time-stamps them into step rows of a CSV file, and Show turns the file into interval and
// throughput statistics. Frame syncs are also counted by field parity, so that DMA benchmark threads
// can start their transfers on a field.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

constexpr int BENCH_MARKS = 16;

class CBenchmark {
public:
    // The CSV file is only named here; it is created (emptied) when recording is first switched on, or
    // when SetFile or Show asks for it, so that a console run that records nothing leaves no file.
    explicit CBenchmark(const char* file = nullptr);
    ~CBenchmark();
    CBenchmark(const CBenchmark&) = delete;
    CBenchmark& operator=(const CBenchmark&) = delete;

    // -1 for an index above 15; else 0 (the record is queued for the writer).
    int Mark(unsigned index, unsigned value);
    // Closes the open file and opens the name (default "bench.csv") for appending: 0, or -1.
    int SetFile(const char* name);
    void CountField(int field);
    // Waits until the count of the parity (0 first field, 1 second) changes; true when the recorder
    // stops or recording is switched off meanwhile.
    bool WaitField(int parity);
    void Show();

    void SetEnable(bool on);
    bool Enabled() const { return m_Enable.load(); }

    // The DMA benchmark threads: each counts itself in and out; Stop switches recording off and waits
    // until every one has ended (its current transfer done), before the boards they use go away.
    void ThreadStarted() { ++m_Threads; }
    void ThreadEnded();
    void StopThreads();

private:
    struct Record {
        std::uint64_t time;
        std::uint8_t marks[BENCH_MARKS];
    };
    void threadProc();
    void openDefault(); // with m_FileLock held
    void writeRows(const Record& previous, const Record& record);

    std::mutex m_CounterLock, m_FileLock, m_QueueLock;
    std::condition_variable m_QueueSignal, m_FirstField, m_SecondField;
    std::string m_FileName;
    FILE* m_File = nullptr;
    bool m_FileAsked = false; // the file was opened once (or its opening failed)
    std::deque<Record> m_Queue;
    std::uint8_t m_Current[BENCH_MARKS] = {};
    Record m_LastWritten{};
    std::uint64_t m_BaseTime = 0;
    std::uint64_t m_FirstCount = 0, m_SecondCount = 0;
    std::atomic<bool> m_Stop{false};
    std::atomic<bool> m_Enable{false};
    std::mutex m_ThreadsLock;
    std::condition_variable m_ThreadsDone;
    std::atomic<int> m_Threads{0};
    std::thread m_Writer;
};

extern CBenchmark g_bench;
