// The console on the card library's static core with the driver double installed in place of the
// kernel driver. Host options come first, up to "--"; the words after it are the console's own.
//
//   --board <slot>:<zqm|k510|k511|k512|hex device id>   a board in slot 0-3 (default: zqm in slot 0)
//   --pci-config <slot>:<file>                         the board's PCI configuration space
//   --reg <slot>:<offset>=<value>                      a BAR0 register (C notation)
//   --flash <slot>:<address>:<file>                    flash contents at an address before the run
//   --dump-flash <slot>:<address>:<length>:<file>      flash contents after the run
//   --fault <op>:<kind>[:<skip>[:<times>]]             a fault of the double (op as AvioDriverDouble numbers
//                                                      it; kind refuse, short, silence, corrupt or zero)
//   --sync <slot>:<period ms>                          frame syncs of the board while it is watched
//   --wait-divisor <n>                                 the library's waits divided by n (10 unless given;
//                                                      1 keeps a sync wait whole on a loaded machine)
//   --consume <type>[:<every>[:<full>]]                with --sync: the board plays one frame of its
//                                                      transmit ring of that type (0-3) at every first
//                                                      field (or every <every>th), freeing its slot;
//                                                      with <full>, only while the ring holds <full>
//                                                      frames (then the host meets a full ring however
//                                                      slowly it sends)
//   --timecode <hh>:<mm>:<ss>:<ff>                     with --sync: the board's frame log carries a
//                                                      29.97 drop-frame time code from this one on, one
//                                                      frame further at every first field (ten within
//                                                      seconds 02-57 of a minute; each frame is fired
//                                                      only after the library read the last; frames
//                                                      before second 58 of a minute go without the sync
//                                                      period's pause)
//   --version-word <index>=<value>                     a word of the boards' version result body
//   --utility-reply <text>                             the switcher's reply to every utility request
//   --utility-report <ms>:<text>                       a utility report of the switcher ms after the
//                                                      host's first utility request (the times of the
//                                                      timed results after it count from there too)
//   --scan-report <ms>[:<every>]                       a take-switch report of the switcher after ms
//   --notify <ms>:<slot>:<code>:<sub>[:<every>]        a notification of a board after ms (again every
//                                                      <every> ms until the next timed result)
//   (timed results are given in the order of their times)
//   --timed-from <file>                                the times count from the moment the file exists
//                                                      (a test's cue) instead of from the start
//   --dump-memory <slot>:<offset>:<length>:<file>      board memory after the run
//   --journal <file>                                   at exit, the library's format code and what the
//                                                      double saw, as JSON
#include <cardcmd/CardCmd.h>

#include <J4Avio/mcs_frame.h>
#include <avio_driver/AvioDriverDouble.h>
#include <j4avio_seam/CoreSession.h>
#include <j4avio_seam/DriverPort.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

int deviceOf(const std::string& name) {
    if (name == "zqm")
        return 0x7500;
    if (name == "k510")
        return 0x7501;
    if (name == "k511")
        return 0x7502;
    if (name == "k512")
        return 0x7503;
    return static_cast<int>(strtol(name.c_str(), nullptr, 16));
}

void writeJournal(const char* path, const avio_double::AvioDriverDouble& driver, int format) {
    FILE* f = fopen(path, "w");
    if (!f)
        return;
    fprintf(f, "{\"format\": %d, \"maintenance\": [", format);
    const auto modes = driver.maintenanceRequests();
    for (size_t i = 0; i < modes.size(); ++i)
        fprintf(f, "%s%u", i ? ", " : "", modes[i]);
    fprintf(f, "], \"dma_writes\": [");
    const auto writes = driver.dmaWrites();
    for (size_t i = 0; i < writes.size(); ++i)
        fprintf(f, "%s[%d, %llu, %zu]", i ? ", " : "", writes[i].board,
                static_cast<unsigned long long>(writes[i].offset), writes[i].size);
    fprintf(f, "], \"commands\": [");
    const auto commands = driver.commands();
    for (size_t i = 0; i < commands.size(); ++i) {
        fprintf(f, "%s[%d, %u, \"", i ? ", " : "", commands[i].board, commands[i].header.command & 0xFFFF);
        for (auto byte : commands[i].body)
            fprintf(f, "%02x", byte);
        fprintf(f, "\"]");
    }
    fprintf(f, "]}\n");
    fclose(f);
}

// A utility packet of the switcher carrying text, as the board's result (class 0xA6): the packet's bytes
// in words, most significant byte first.
avio_double::Result utilityResult(const std::string& text) {
    std::vector<std::uint8_t> frame(text.size() + mcs::FRAME_OVERHEAD + 3, 0);
    const int size = mcs::buildFrame(frame.data(), frame.size(), mcs::IDS_UTILITY,
                                     reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    std::vector<std::uint32_t> words;
    for (int i = 0; i < size; i += 4)
        words.push_back(static_cast<std::uint32_t>(frame[i]) << 24 | frame[i + 1] << 16 | frame[i + 2] << 8 |
                        frame[i + 3]);
    return avio_double::Result::make(0xA6, 1, 0, words);
}

// 29.97 drop-frame arithmetic of its own (frame numbers 0 and 1 of every minute but each tenth are
// skipped), so that the console's reading is checked against a clock the time-code library did not make.
int dropFrameCount(int hh, int mm, int ss, int ff) {
    const int minutes = 60 * hh + mm;
    return 108000 * hh + 1800 * mm + 30 * ss + ff - 2 * (minutes - minutes / 10);
}

std::uint32_t dropFrameBcd(int frames) {
    const int d = frames / 17982, m = frames % 17982;
    frames += 18 * d + (m >= 2 ? 2 * ((m - 2) / 1798) : 0);
    auto bcd = [](int v) { return static_cast<std::uint32_t>(v / 10 << 4 | v % 10); };
    return bcd(frames / 108000 % 24) << 24 | bcd(frames / 1800 % 60) << 16 | bcd(frames / 30 % 60) << 8 |
           bcd(frames % 30);
}

// The frame-log area (as the driver hands it) with one record: sequence, BCD time code, 1080i 59.94
// with drop frame and the 1001 clock.
std::vector<std::uint8_t> timecodeLog(std::uint32_t sequence, std::uint32_t bcd) {
    std::vector<std::uint8_t> area(12288, 0);
    std::uint8_t* r = area.data() + 8192;
    auto put = [](std::uint8_t* at, std::uint32_t v) { memcpy(at, &v, 4); };
    put(r + 0, htobe32(sequence));
    put(r + 4, htobe32(sequence));
    put(r + 8, htobe32(bcd));
    r[12] = static_cast<std::uint8_t>(j4avio::formatRowOfCode(2));
    r[14] = 0x11;
    put(area.data() + 4096 + 4, htobe32(sequence));
    return area;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<int, int>> boards;
    std::vector<std::pair<int, std::vector<std::uint8_t>>> configs;
    std::vector<std::tuple<int, std::uint32_t, std::uint32_t>> regs;
    struct FlashRange {
        int slot;
        std::uint32_t address;
        std::uint32_t length;
        std::string file;
    };
    std::vector<FlashRange> flashIn, flashOut, memoryOut;
    std::vector<std::pair<int, avio_double::Fault>> faults;
    int syncSlot = -1, syncPeriod = 0, consumeType = -1, consumeEvery = 1, consumeFull = 0;
    int waitDivisor = 10;
    int timecodeStart = -1;
    std::vector<std::uint32_t> versionBody;
    std::string utilityReply;
    bool hasUtilityReply = false;
    struct Timed {
        int ms;
        int slot;
        avio_double::Result result;
        int every = 0;
        bool afterUtilityRequest = false;
    };
    std::vector<Timed> timed;
    const char* journal = nullptr;
    std::string timedFrom;
    int first = argc;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--") == 0) {
            first = i + 1;
            break;
        }
        if (strcmp(argv[i], "--board") == 0 && i + 1 < argc) {
            std::string value = argv[++i];
            const size_t colon = value.find(':');
            if (colon == std::string::npos) {
                fprintf(stderr, "bad --board %s\n", value.c_str());
                return 64;
            }
            boards.emplace_back(atoi(value.substr(0, colon).c_str()), deviceOf(value.substr(colon + 1)));
        } else if (strcmp(argv[i], "--pci-config") == 0 && i + 1 < argc) {
            std::string value = argv[++i];
            const size_t colon = value.find(':');
            FILE* f = colon == std::string::npos ? nullptr : fopen(value.substr(colon + 1).c_str(), "rb");
            if (!f) {
                fprintf(stderr, "bad --pci-config %s\n", value.c_str());
                return 64;
            }
            std::vector<std::uint8_t> bytes(4096);
            bytes.resize(fread(bytes.data(), 1, bytes.size(), f));
            fclose(f);
            configs.emplace_back(atoi(value.substr(0, colon).c_str()), bytes);
        } else if (strcmp(argv[i], "--reg") == 0 && i + 1 < argc) {
            int slot;
            unsigned offset, value;
            if (sscanf(argv[++i], "%d:%i=%i", &slot, &offset, &value) != 3) {
                fprintf(stderr, "bad --reg %s\n", argv[i]);
                return 64;
            }
            regs.emplace_back(slot, offset, value);
        } else if (strcmp(argv[i], "--flash") == 0 && i + 1 < argc) {
            int slot;
            unsigned address;
            char file[4096];
            if (sscanf(argv[++i], "%d:%i:%4095s", &slot, &address, file) != 3) {
                fprintf(stderr, "bad --flash %s\n", argv[i]);
                return 64;
            }
            flashIn.push_back({slot, address, 0, file});
        } else if (strcmp(argv[i], "--dump-flash") == 0 && i + 1 < argc) {
            int slot;
            unsigned address, length;
            char file[4096];
            if (sscanf(argv[++i], "%d:%i:%i:%4095s", &slot, &address, &length, file) != 4) {
                fprintf(stderr, "bad --dump-flash %s\n", argv[i]);
                return 64;
            }
            flashOut.push_back({slot, address, length, file});
        } else if (strcmp(argv[i], "--dump-memory") == 0 && i + 1 < argc) {
            int slot;
            unsigned offset, length;
            char file[4096];
            if (sscanf(argv[++i], "%d:%i:%i:%4095s", &slot, &offset, &length, file) != 4) {
                fprintf(stderr, "bad --dump-memory %s\n", argv[i]);
                return 64;
            }
            memoryOut.push_back({slot, offset, length, file});
        } else if (strcmp(argv[i], "--fault") == 0 && i + 1 < argc) {
            int op, skip = 0, times = -1;
            char kind[16] = "";
            if (sscanf(argv[++i], "%i:%15[a-z]:%i:%i", &op, kind, &skip, &times) < 2) {
                fprintf(stderr, "bad --fault %s\n", argv[i]);
                return 64;
            }
            avio_double::Fault fault;
            const std::string k = kind;
            fault.kind = k == "short"     ? avio_double::FaultKind::Short
                         : k == "silence" ? avio_double::FaultKind::Silence
                         : k == "corrupt" ? avio_double::FaultKind::Corrupt
                         : k == "zero"    ? avio_double::FaultKind::Zero
                                          : avio_double::FaultKind::Refuse;
            fault.skip = skip;
            fault.times = times;
            faults.emplace_back(op, fault);
        } else if (strcmp(argv[i], "--wait-divisor") == 0 && i + 1 < argc) {
            waitDivisor = atoi(argv[++i]);
            if (waitDivisor <= 0) {
                fprintf(stderr, "bad --wait-divisor %s\n", argv[i]);
                return 64;
            }
        } else if (strcmp(argv[i], "--sync") == 0 && i + 1 < argc) {
            if (sscanf(argv[++i], "%d:%d", &syncSlot, &syncPeriod) != 2 || syncPeriod <= 0) {
                fprintf(stderr, "bad --sync %s\n", argv[i]);
                return 64;
            }
        } else if (strcmp(argv[i], "--consume") == 0 && i + 1 < argc) {
            if (sscanf(argv[++i], "%d:%d:%d", &consumeType, &consumeEvery, &consumeFull) < 1 ||
                consumeEvery <= 0 || consumeFull < 0) {
                fprintf(stderr, "bad --consume %s\n", argv[i]);
                return 64;
            }
        } else if (strcmp(argv[i], "--timecode") == 0 && i + 1 < argc) {
            int hh, mm, ss, ff;
            if (sscanf(argv[++i], "%d:%d:%d:%d", &hh, &mm, &ss, &ff) != 4) {
                fprintf(stderr, "bad --timecode %s\n", argv[i]);
                return 64;
            }
            timecodeStart = dropFrameCount(hh, mm, ss, ff);
        } else if (strcmp(argv[i], "--version-word") == 0 && i + 1 < argc) {
            unsigned index, value;
            if (sscanf(argv[++i], "%u=%i", &index, &value) != 2 || index >= 60) {
                fprintf(stderr, "bad --version-word %s\n", argv[i]);
                return 64;
            }
            versionBody.resize(60, 0);
            versionBody[index] = value;
        } else if (strcmp(argv[i], "--utility-reply") == 0 && i + 1 < argc) {
            utilityReply = argv[++i];
            hasUtilityReply = true;
        } else if (strcmp(argv[i], "--utility-report") == 0 && i + 1 < argc) {
            std::string value = argv[++i];
            const size_t colon = value.find(':');
            if (colon == std::string::npos) {
                fprintf(stderr, "bad --utility-report %s\n", value.c_str());
                return 64;
            }
            // The switcher reports in answer to a request: a report timed from the start could come
            // before the host has asked (or even listens) on a slow machine, and be lost.
            timed.push_back({atoi(value.substr(0, colon).c_str()), 0, utilityResult(value.substr(colon + 1)), 0, true});
        } else if (strcmp(argv[i], "--scan-report") == 0 && i + 1 < argc) {
            const std::string take = "TAKE";
            auto r = utilityResult(take);
            r.bytes[4] = 0x01; // class 0xA3 code 1: the scan (take switch) report
            r.bytes[5] = 0xA3;
            int ms = 0, every = 0;
            sscanf(argv[++i], "%d:%d", &ms, &every);
            timed.push_back({ms, 0, r, every});
        } else if (strcmp(argv[i], "--notify") == 0 && i + 1 < argc) {
            int ms, slot, every = 0;
            unsigned code, sub;
            if (sscanf(argv[++i], "%d:%d:%i:%i:%d", &ms, &slot, &code, &sub, &every) < 4) {
                fprintf(stderr, "bad --notify %s\n", argv[i]);
                return 64;
            }
            timed.push_back(
                {ms, slot, avio_double::Result::report(0x20, avio_double::TAG_WARN, code, sub), every});
        } else if (strcmp(argv[i], "--timed-from") == 0 && i + 1 < argc) {
            timedFrom = argv[++i];
        } else if (strcmp(argv[i], "--journal") == 0 && i + 1 < argc) {
            journal = argv[++i];
        } else {
            fprintf(stderr, "unknown host option %s\n", argv[i]);
            return 64;
        }
    }
    if (boards.empty())
        boards.emplace_back(0, 0x7500);

    int status;
    {
        avio_double::AvioDriverDouble driver;
        for (auto& b : boards)
            driver.setBoard(b.first, static_cast<std::uint16_t>(b.second));
        driver.setWaitDivisor(waitDivisor);
        for (auto& c : configs)
            driver.setPciConfig(c.first, c.second);
        for (auto& r : regs)
            driver.setReg(std::get<0>(r), std::get<1>(r), std::get<2>(r));
        for (auto& in : flashIn) {
            FILE* f = fopen(in.file.c_str(), "rb");
            if (!f)
                return 64;
            std::vector<char> bytes(64 * 1024 * 1024);
            bytes.resize(fread(bytes.data(), 1, bytes.size(), f));
            fclose(f);
            driver.writeFlash(in.slot, in.address, bytes.data(), bytes.size());
        }
        if (!versionBody.empty())
            driver.setVersionBody(versionBody);
        if (hasUtilityReply) {
            const auto reply = utilityResult(utilityReply);
            driver.respond(0xA601, [reply](const avio_double::Command&) {
                return std::vector<avio_double::Result>{reply};
            });
        }
        for (auto& fault : faults)
            driver.setFault(fault.first, fault.second);
        j4avio::ScopedDriverPort port(driver);
        // The core opened the system's node when the program was loaded; it opens the double's now.
        j4avio::openCore();

        // The board's field clock, ticking only while the library watches its sync descriptor.
        std::atomic<bool> stop{false};
        std::thread clock;
        if (syncSlot >= 0)
            clock = std::thread([&] {
                int field = 0, firstFields = 0;
                int frame = timecodeStart;
                std::uint32_t sequence = 1000;
                while (!stop.load()) {
                    bool pause = true;
                    if (driver.syncWatched(syncSlot)) {
                        if (timecodeStart >= 0 && field == 0) {
                            const std::uint32_t bcd = dropFrameBcd(frame);
                            pause = (bcd >> 8 & 0xFF) >= 0x58;
                            // The next frame goes out once the library has fetched the one before, so
                            // that every frame reaches it however busy the machine is.
                            const int reads = driver.requests(j4avio::IOCTL_RD_LOG);
                            driver.setLog(timecodeLog(++sequence, bcd));
                            // Inside a minute (seconds 02-57) the console only prints each new second,
                            // so the clock runs ten frames a sync there: a watch over a minute then
                            // costs a few hundred reads, not two thousand, however busy the machine.
                            const std::uint32_t second = bcd >> 8 & 0xFF;
                            const bool inside = second >= 0x02 && second <= 0x57;
                            frame = (frame + (inside ? 10 : 1)) % 2589408;
                            driver.fireSync(syncSlot, 0);
                            const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                            while (!stop.load() && driver.requests(j4avio::IOCTL_RD_LOG) == reads &&
                                   std::chrono::steady_clock::now() < guard)
                                std::this_thread::sleep_for(std::chrono::microseconds(200));
                        } else {
                            driver.fireSync(syncSlot, field);
                        }
                        if (consumeType >= 0 && field == 0 &&
                            driver.frameCounter(syncSlot, consumeType) >=
                                static_cast<std::uint32_t>(consumeFull) &&
                            ++firstFields % consumeEvery == 0)
                            driver.consumeFrames(syncSlot, consumeType, 1);
                        field ^= 1;
                    }
                    if (pause)
                        std::this_thread::sleep_for(std::chrono::milliseconds(syncPeriod));
                }
            });

        std::thread reporter;
        if (!timed.empty())
            reporter = std::thread([&] {
                // Each result goes to the board at its time after the start; the delays are waited out
                // in steps, so that a run that ends first is not held up.
                while (!timedFrom.empty() && !stop.load() && access(timedFrom.c_str(), F_OK) != 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                auto start = std::chrono::steady_clock::now();
                bool requestSeen = false;
                auto utilityRequested = [&] {
                    for (const avio_double::Command& c : driver.commands())
                        if ((c.header.command & 0xFFFF) == 0xA601)
                            return true;
                    return false;
                };
                auto waitUntil = [&](std::chrono::steady_clock::time_point at) {
                    while (!stop.load() && std::chrono::steady_clock::now() < at)
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    return !stop.load();
                };
                for (size_t k = 0; k < timed.size(); ++k) {
                    const Timed& t = timed[k];
                    if (t.afterUtilityRequest && !requestSeen) {
                        while (!stop.load() && !utilityRequested())
                            std::this_thread::sleep_for(std::chrono::milliseconds(5));
                        if (stop.load())
                            return;
                        requestSeen = true;
                        start = std::chrono::steady_clock::now();
                    }
                    auto at = start + std::chrono::milliseconds(t.ms);
                    if (!waitUntil(at))
                        return;
                    driver.queueResult(t.slot, t.result);
                    // A repeated result goes again until the next one is due (the last until the end).
                    while (t.every > 0) {
                        at += std::chrono::milliseconds(t.every);
                        if (k + 1 < timed.size() && at >= start + std::chrono::milliseconds(timed[k + 1].ms))
                            break;
                        if (!waitUntil(at))
                            return;
                        driver.queueResult(t.slot, t.result);
                    }
                }
            });

        std::vector<char*> words;
        words.push_back(const_cast<char*>("CardCmd"));
        for (int i = first; i < argc; ++i)
            words.push_back(argv[i]);
        words.push_back(nullptr);
        status = CardCmdMain(static_cast<int>(words.size()) - 1, words.data());

        stop = true;
        if (clock.joinable())
            clock.join();
        if (reporter.joinable())
            reporter.join();
        const int format = j4avio::coreFormat();
        j4avio::closeCore();
        if (journal)
            writeJournal(journal, driver, format);
        for (auto& out : memoryOut) {
            std::vector<char> bytes(out.length);
            driver.readMemory(out.slot, out.address, bytes.data(), bytes.size());
            FILE* f = fopen(out.file.c_str(), "wb");
            if (f) {
                fwrite(bytes.data(), 1, bytes.size(), f);
                fclose(f);
            }
        }
        for (auto& out : flashOut) {
            std::vector<char> bytes(out.length);
            driver.readFlash(out.slot, out.address, bytes.data(), bytes.size());
            FILE* f = fopen(out.file.c_str(), "wb");
            if (f) {
                fwrite(bytes.data(), 1, bytes.size(), f);
                fclose(f);
            }
        }
    }
    return status;
}
