// The device objects: one class per board type, each implementing the library interface and the five
// resource interfaces at once. The per-slot objects the core keeps only list and open; every open makes
// a fresh object bound to its board through its own board utility.
#pragma once

#include "IZaz142Util.h"

#include <J4Avio/IJ4AvioLib.h>

#include <string>
#include <vector>

// Gives each supported board type a device class that answers listing and opening calls and
// carries the resource interfaces as well. Control goes from a slot object through openBound,
// which uses the virtual create and binds the new object, to handOut, which returns it as a
// counted pointer to one interface. PXD304 is both a usable board and the base: it supplies the
// common work and refuses unsupported calls, and the other classes override just what differs.
// Since opens yield separate objects, the receive channel, maintenance value and resource record
// belong to one opened object, not to the slot.
class CJ4AvioCore;

namespace J4Avio {

// Adds only a virtual destructor to the library interface, so the holder of a slot object needs no
// knowledge of the board class behind it.
class IJ4AvioDevice : public IJ4AvioLib {
public:
    // CreateDeviceForBoard returns a raw pointer of this type; the virtual destructor makes a
    // delete through it destroy the complete board object.
    virtual ~IJ4AvioDevice() = default;
};

// A concrete class that also serves as the base of the other boards. Every interface method needs
// an override here, even a refusing one, or create could not instantiate it. A new method in an
// interface therefore needs either an implementation or a J4_ERR_NOT_SUPPORTED body in this class.
class CJ4AvioDevicePxd304 : public IJ4AvioDevice,
                            public IJ4AvioSystem,
                            public IJ4AvioVSync,
                            public IJ4AvioVideo,
                            public IJ4AvioCodec,
                            public IJ4AvioControl {
public:
    // Construction leaves the object unbound with m_util null. Binding is a separate step because
    // bind returns a failure code, which a constructor cannot do.
    CJ4AvioDevicePxd304(int slot, CJ4AvioCore* core);
    ~CJ4AvioDevicePxd304() override;
    // A copy would hold the same raw m_util pointer and receive channel number, leaving two
    // objects acting for one binding. The derived boards become non-copyable through this too.
    CJ4AvioDevicePxd304(const CJ4AvioDevicePxd304&) = delete;
    CJ4AvioDevicePxd304& operator=(const CJ4AvioDevicePxd304&) = delete;

    // IJ4AvioLib
    J4_RESULT GetResourceList(std::vector<_J4AvioResource>* pList) override;
    // The pointer can be empty, because handOut turns a null object into an empty pointer, so
    // callers must test it before use. Two opens of one slot do not see each other's m_rxChannel
    // or m_maintenance.
    boost::shared_ptr<IJ4AvioSystem> OpenSystemResource(_J4AvioResource* pItem) override;
    boost::shared_ptr<IJ4AvioVSync> OpenVSyncResource(_J4AvioResource* pItem) override;
    boost::shared_ptr<IJ4AvioVideo> OpenVideoResource(_J4AvioResource* pItem) override;
    boost::shared_ptr<IJ4AvioCodec> OpenCodecResource(_J4AvioResource* pItem) override;
    boost::shared_ptr<IJ4AvioControl> OpenControlResource(_J4AvioResource* pItem) override;
    // This overload comes from the library interface and refuses on every board here. The
    // ResetBoard without arguments further down is the system interface's own call, so the
    // argument alone decides which one runs.
    J4_RESULT ResetBoard(int) override { return J4_ERR_NOT_SUPPORTED; }
    J4_RESULT SetTimeCode(cmn::timecode) override { return J4_ERR_NOT_SUPPORTED; }
    J4_RESULT GetVersion(std::vector<std::string>* pList) override;
    // The other boards override this method but inherit GetVersion, so a change to GetVersion here
    // reaches all of them. Code that calls readVersionRecord must pass room for 60 words, since
    // 240 bytes divided by 4 is 60.
    J4_RESULT GetVersion2(std::vector<std::string>* pList) override;

    // IJ4AvioSystem
    J4_RESULT GetResourceInfo(_J4AvioResource* pItem) override;
    J4_RESULT ReportNotification(CALLBACKFUNC func, PCALLBACKPARAM param) override;
    J4_RESULT SetFlashUpdateBus() override;
    J4_RESULT SetZqmPpcBus() override;
    // No capacity is passed beside buf, so the caller must supply at least length bytes.
    J4_RESULT ReadFlashData(unsigned char* buf, int area, int offset, int length) override;
    J4_RESULT UpdateFlashData(unsigned char* data, int area, int offset, int length) override;
    J4_RESULT RdEeprom(unsigned char* buf, int area, int address, int size) override;
    J4_RESULT WrEeprom(unsigned char* data, int area, int address, int size) override;
    J4_RESULT SetSerialNo(int board, int serial) override;
    J4_RESULT RdComposite(unsigned char* buf, int address, int size) override;
    J4_RESULT ResetBoard() override;
    J4_RESULT InitialiseBoard(int mode, int ref_fmt, int exec) override;
    J4_RESULT SetSystemTC(cmn::timecode tcSys) override;
    J4_RESULT GetTimeCode(cmn::timecode* pTc) override;
    J4_RESULT SetFsync(CALLBACKFUNC func, PCALLBACKPARAM param, int mode) override;
    // Returns the same utility pointer the device itself works with, or null while the object is
    // unbound. It is a raw pointer and keeps nothing alive.
    IZaz142Util* GetDebugIf() override { return m_util; }

    // IJ4AvioVideo
    J4_RESULT ConfigVideoFormat(int video, int select, int port) override;
    // ticketNo is a reference because the number has to come back to the caller, who needs it for
    // StopBasebandRx and GetRxData.
    J4_RESULT StartBasebandRx(CALLBACKFUNC func, PCALLBACKPARAM param, int& ticketNo, int rxOpt, int bbPort,
                              int rsPort, int auPort, int timeCode, int boardTime) override;
    J4_RESULT StopBasebandRx(int ticketNo, int timeCode, int boardTime) override;
    J4_RESULT GetRxData(int ticketId, RxDataInfo* info, int* isEnd, int* restNum) override;
    J4_RESULT StartBasebandTx(CALLBACKFUNC frameFunc, PCALLBACKPARAM frameParam, CALLBACKFUNC audioFunc,
                              PCALLBACKPARAM audioParam, int timeCode, int boardTime) override;
    J4_RESULT StopBasebandTx(int type, int timeCode, int boardTime) override;
    // The frame memory and logo calls refuse by default; ZQM52 overrides all six, while the KRB
    // boards keep the refusal.
    J4_RESULT ConfigFrameMemorySetting(int, int, int, int, int, int) override { return J4_ERR_NOT_SUPPORTED; }
    J4_RESULT SetFrameMemoryData(unsigned char*, int, int*, int) override { return J4_ERR_NOT_SUPPORTED; }
    J4_RESULT SetScanFrameMemory(int, int) override { return J4_ERR_NOT_SUPPORTED; }
    J4_RESULT ConfigLOGOSetting(int, int, int, int, int, int) override { return J4_ERR_NOT_SUPPORTED; }
    J4_RESULT SetLOGOData(unsigned char*, int, int*, int) override { return J4_ERR_NOT_SUPPORTED; }
    J4_RESULT SetScanLOGO(int, int) override { return J4_ERR_NOT_SUPPORTED; }
    // No board class here overrides this one, so the refusal holds for ZQM52 as well.
    J4_RESULT SetMediaFrame(unsigned char*, int, int*, unsigned char*, unsigned char*) override {
        return J4_ERR_NOT_SUPPORTED;
    }
    J4_RESULT ConfigBasebandFormat(int portType, int width, int height, int bitDepth, int ddrFmt,
                                   int pixFmt) override;
    J4_RESULT ConfigRxMetaAudioMode(int select, int mode) override;
    J4_RESULT ConfigTxMetaAudioMode(int defaultChannel, int muteDuration, int dataChannel) override;
    J4_RESULT ConfigVideoMode(VideoSetting* setting, int timeCode, int boardTime) override;
    J4_RESULT ConfigResizeMode(int portBit, int ratio, int filter, int option, int path) override;
    J4_RESULT SetFrame(unsigned char* data, int size, int isEnd, int* restNum, int portType, int id,
                       unsigned char* metaData, unsigned char* audioData) override;
    J4_RESULT SetMetaAudio(unsigned char* metaData, unsigned char* audioData, int isEnd, int option,
                           int* restNum, int id) override;

    // IJ4AvioCodec
    J4_RESULT GetVideoInformation(VideoInformation* info) override;
    // The same index argument appears in StartEncode, TerminateEncoder and GetEs, so a caller must
    // keep using one value for one encoder.
    J4_RESULT InitialiseEncoder(CALLBACKFUNC func, PCALLBACKPARAM param, EncOption* option, EncParam* params,
                                int index, int* channel) override;
    J4_RESULT StartEncode(CALLBACKFUNC func, PCALLBACKPARAM param, cmn::timecode& tc, EncStartOption* option,
                          int index, int beginTimeCode, int beginBoardTime) override;
    J4_RESULT TerminateEncoder(int count, int addSeqEnd, int index, int timeCode, int boardTime) override;
    J4_RESULT GetEs(unsigned char* data, int* size, int* isEnd, int* pending, EncEsInfo* info,
                    int index) override;
    // The four decoder calls are refused for every board, as no derived class overrides them. A
    // codec interface obtained from OpenCodecResource therefore serves encoding only.
    J4_RESULT InitialiseDecoder(CALLBACKFUNC, PCALLBACKPARAM, int, int, int*) override {
        return J4_ERR_NOT_SUPPORTED;
    }
    J4_RESULT StartDecode(CALLBACKFUNC, PCALLBACKPARAM, int*, int, int, int) override {
        return J4_ERR_NOT_SUPPORTED;
    }
    J4_RESULT TerminateDecoder(int, int, int) override { return J4_ERR_NOT_SUPPORTED; }
    J4_RESULT SetEs(unsigned char*, int, int, int, int, int) override { return J4_ERR_NOT_SUPPORTED; }
    J4_RESULT GetBoardStatus(BOARDSTATUSINFO* status) override;

    // IJ4AvioControl
    J4_RESULT SetAudioControl(_MCSCommonProtocol*, int) override { return J4_ERR_NOT_SUPPORTED; }
    J4_RESULT SetVideoControl(_MCSCommonProtocol*, int) override { return J4_ERR_NOT_SUPPORTED; }
    J4_RESULT SetCameraControl(_MCSCommonProtocol*, int) override { return J4_ERR_NOT_SUPPORTED; }
    J4_RESULT SetUtilityControl(_MCSCommonProtocol*, int) override { return J4_ERR_NOT_SUPPORTED; }
    J4_RESULT GetUtilityControl(_MCSCommonProtocol*, int) override { return J4_ERR_NOT_SUPPORTED; }
    J4_RESULT SetFileIoRequest(_MCSCommonProtocol*, int, unsigned char*, int) override {
        return J4_ERR_NOT_SUPPORTED;
    }
    J4_RESULT GetFileIoRequest(_MCSCommonProtocol*, int, unsigned char*, int) override {
        return J4_ERR_NOT_SUPPORTED;
    }
    J4_RESULT ReportScanControl(CALLBACKFUNC, PCALLBACKPARAM) override { return J4_ERR_NOT_SUPPORTED; }
    J4_RESULT ReportAVCamControl(CALLBACKFUNC, PCALLBACKPARAM) override { return J4_ERR_NOT_SUPPORTED; }
    J4_RESULT ReportUtilityControl(CALLBACKFUNC, PCALLBACKPARAM) override { return J4_ERR_NOT_SUPPORTED; }

    int slot() const { return m_slot; }
    int receiveChannel() const { return m_rxChannel; }
    int maintenance() const { return m_maintenance; }

protected:
    // A new unbound object of this class for the slot.
    virtual CJ4AvioDevicePxd304* create() const;
    // The row count returns through rows because a plain pointer loses the array length, and the
    // tables differ: 7, 8 or 10 rows.
    virtual const _J4AvioResource* table(int* rows) const;
    virtual const char* boardName() const { return "PXD304"; }
    // Binds the object to its board (0, or 0xC0000002).
    int bind();
    // A bound object for the record, or null; `initialise` runs the board initialisation and logs
    // with `what` on failure; `keepInMaintenance` hands out a system object despite a failure.
    CJ4AvioDevicePxd304* openBound(const _J4AvioResource* record, bool initialise, const char* what,
                                   bool keepInMaintenance);
    // Turns a device into a counted pointer to one of its interfaces and takes ownership of it.
    // The caller must not delete the object or pass it in a second time, since that would start a
    // second, independent count.
    template <class I> static boost::shared_ptr<I> handOut(CJ4AvioDevicePxd304* object) {
        // Lets the result of openBound be passed straight in: a failed open becomes an empty
        // interface pointer.
        if (!object)
            return boost::shared_ptr<I>();
        // Ownership is taken through the class pointer first, so the last release destroys the
        // whole device by its virtual destructor. If the count cannot be allocated, Boost deletes
        // the object before throwing.
        boost::shared_ptr<CJ4AvioDevicePxd304> owner(object);
        // Shares owner's count but points at the interface part. With several bases that part
        // generally lies at another address than the object's start, so the static_cast is needed
        // to adjust the pointer.
        return boost::shared_ptr<I>(owner, static_cast<I*>(object));
    }
    // Steps 1-3 of the version lines: 0 with the 240-byte record read, or the result to return.
    int readVersionRecord(std::vector<std::string>* lines, std::uint32_t* words);
    // The receive-channel bookkeeping around the utility's start, with the caller's arguments replaced.
    J4_RESULT startRx(CALLBACKFUNC func, PCALLBACKPARAM param, int& ticketNo, int rxOpt, int bbPort,
                      int rsPort, int auPort, int timeCode, int boardTime, bool named);
    IZaz142Ctrl* ctrl() const;
    int formatCode() const;
    J4_RESULT sendCommand(std::uint32_t code, const std::uint32_t* words, int count);

    int m_slot;
    // A raw pointer that does not keep the core alive. Handed-out interfaces can outlive the slot
    // object that opened them, so the core must outlast those as well.
    CJ4AvioCore* m_core;
    // Null until the object is bound, so code that reaches the board has to run after a successful
    // bind.
    IZaz142Util* m_util = nullptr;
    _J4AvioResource m_resource{};
    // -1 stands for no channel, so a caller of receiveChannel must check for it before using the
    // value as an index.
    int m_rxChannel = -1;
    int m_maintenance = 0;
};

// The fullest of the boards: it replaces the base's refusals for frame memory, logos and control
// packets, and inherits the system and encoder calls unchanged.
class CJ4AvioDeviceZqm52 : public CJ4AvioDevicePxd304 {
public:
    using CJ4AvioDevicePxd304::CJ4AvioDevicePxd304;

    boost::shared_ptr<IJ4AvioVideo> OpenVideoResource(_J4AvioResource* pItem) override;
    boost::shared_ptr<IJ4AvioControl> OpenControlResource(_J4AvioResource* pItem) override;
    J4_RESULT GetVersion2(std::vector<std::string>* pList) override;

    J4_RESULT ConfigVideoFormat(int video, int select, int port) override;
    // Board-specific replacement of arguments belongs in this override, while startRx keeps the
    // channel bookkeeping in one place. Starting the utility directly would skip that bookkeeping.
    J4_RESULT StartBasebandRx(CALLBACKFUNC func, PCALLBACKPARAM param, int& ticketNo, int rxOpt, int bbPort,
                              int rsPort, int auPort, int timeCode, int boardTime) override;
    J4_RESULT ConfigResizeMode(int portBit, int ratio, int filter, int option, int path) override;
    J4_RESULT ConfigFrameMemorySetting(int n, int a, int b, int c, int d, int e) override;
    J4_RESULT SetFrameMemoryData(unsigned char* data, int size, int* restNum, int n) override;
    J4_RESULT SetScanFrameMemory(int n, int value) override;
    J4_RESULT ConfigLOGOSetting(int n, int a, int b, int c, int d, int e) override;
    J4_RESULT SetLOGOData(unsigned char* data, int size, int* restNum, int n) override;
    J4_RESULT SetScanLOGO(int n, int value) override;

    // Packets for the control calls are limited to MAX_PACKET_LENGTH, so a longer one cannot be
    // carried in a single transfer.
    J4_RESULT SetAudioControl(_MCSCommonProtocol* packet, int length) override;
    J4_RESULT SetVideoControl(_MCSCommonProtocol* packet, int length) override;
    J4_RESULT SetCameraControl(_MCSCommonProtocol* packet, int length) override;
    J4_RESULT SetUtilityControl(_MCSCommonProtocol* packet, int length) override;
    J4_RESULT GetUtilityControl(_MCSCommonProtocol* packet, int length) override;
    J4_RESULT SetFileIoRequest(_MCSCommonProtocol* packet, int length, unsigned char* data,
                               int size) override;
    J4_RESULT GetFileIoRequest(_MCSCommonProtocol* packet, int length, unsigned char* data,
                               int size) override;
    J4_RESULT ReportScanControl(CALLBACKFUNC func, PCALLBACKPARAM param) override;
    J4_RESULT ReportAVCamControl(CALLBACKFUNC func, PCALLBACKPARAM param) override;
    J4_RESULT ReportUtilityControl(CALLBACKFUNC func, PCALLBACKPARAM param) override;

    // Frame memory n (0-3), logo store n (0-1) and the file transfer area in board memory.
    static std::uint32_t frameMemoryAddress(int n) {
        // Stores lie 0x2000000 apart: n = 0 gives 0x400000, n = 1 gives 9 * 0x400000 = 0x2400000
        // and n = 3 gives 0x6400000. The range is not checked here; n = 4 would yield 0x8400000, a
        // plausible address outside the four stores, so callers must check n first.
        return (8u * static_cast<unsigned>(n) + 1u) * 0x400000u;
    }
    // n = 0 gives 0x10400000 and n = 1 gives 0x10464000. The spacing leaves 409600 bytes per logo;
    // more data for logo 0 would run into logo 1.
    static std::uint32_t logoAddress(int n) { return 0x10400000u + static_cast<unsigned>(n) * 0x64000u; }
    // Starts 0x400000 bytes below logo 0, so a transfer longer than 4 MiB from here would reach
    // the logo stores.
    static constexpr std::uint32_t FILE_AREA = 0x10000000u;
    // The longest control packet a transfer carries: its record's command data less the trailer.
    static constexpr int MAX_PACKET_LENGTH = 3076;

protected:
    // The base version is not pure, so the compiler does not notice a board that forgets this
    // override. Its opens would then produce plain PXD304 objects with the base's refusals. The
    // same goes for table and boardName.
    CJ4AvioDevicePxd304* create() const override;
    const _J4AvioResource* table(int* rows) const override;
    const char* boardName() const override { return "ZQM52"; }

private:
    J4_RESULT controlPacket(_MCSCommonProtocol* packet, int length, std::uint32_t code, bool answer);
    J4_RESULT fileTransfer(_MCSCommonProtocol* packet, int length, unsigned char* data, int size,
                           bool toBoard);
    // The address and command code are parameters, so one upload path can serve frame memories and
    // logos alike.
    J4_RESULT upload(unsigned char* data, int size, std::uint32_t address, int n, std::uint32_t code);
    J4_RESULT scan(std::uint32_t selector, int value, std::uint32_t code);
};

// Holds what the KRB boards share. It is abstract through accepts, the only hook the compiler
// forces a new board to supply; create, table and boardName must be overridden too, and the
// remaining hooks have defaults.
class CJ4AvioDeviceKrbBase : public CJ4AvioDevicePxd304 {
public:
    using CJ4AvioDevicePxd304::CJ4AvioDevicePxd304;

    boost::shared_ptr<IJ4AvioVideo> OpenVideoResource(_J4AvioResource* pItem) override;
    // KRB boards hand out no control interface whatever the record says, so callers get an empty
    // pointer here rather than an object whose calls refuse.
    boost::shared_ptr<IJ4AvioControl> OpenControlResource(_J4AvioResource*) override {
        return boost::shared_ptr<IJ4AvioControl>();
    }
    J4_RESULT GetVersion2(std::vector<std::string>* pList) override;
    J4_RESULT ConfigVideoFormat(int video, int select, int port) override;
    J4_RESULT StartBasebandRx(CALLBACKFUNC func, PCALLBACKPARAM param, int& ticketNo, int rxOpt, int bbPort,
                              int rsPort, int auPort, int timeCode, int boardTime) override;
    J4_RESULT ConfigResizeMode(int portBit, int ratio, int filter, int option, int path) override;

protected:
    // Capabilities a row accepts for the record; whether the record's own capability is kept.
    virtual bool accepts(int row, std::uint32_t capability) const = 0;
    // KRB511 and KRB512 keep this default; KRB510 alone turns it off.
    virtual bool keepsCapability() const { return true; }
    // Whether the board's receive replaces the caller's second integer too (KRB-510).
    virtual bool replacesBoth() const { return false; }
    // Only KRB510 answers true, so a new KRB board goes without these lines unless it overrides
    // this.
    virtual bool hasSubsystemLines() const { return false; }
};

// Differs most from its siblings: it flips every optional hook of the KRB base and has its own
// codec opening and baseband format call.
class CJ4AvioDeviceKrb510 : public CJ4AvioDeviceKrbBase {
public:
    using CJ4AvioDeviceKrbBase::CJ4AvioDeviceKrbBase;
    boost::shared_ptr<IJ4AvioCodec> OpenCodecResource(_J4AvioResource* pItem) override;
    J4_RESULT ConfigBasebandFormat(int portType, int width, int height, int bitDepth, int ddrFmt,
                                   int pixFmt) override;

protected:
    CJ4AvioDevicePxd304* create() const override;
    const _J4AvioResource* table(int* rows) const override;
    const char* boardName() const override { return "KRB510"; }
    // Takes a record with any capability on any row. This pairs with keepsCapability being false:
    // the value is neither checked nor kept.
    bool accepts(int, std::uint32_t) const override { return true; }
    bool keepsCapability() const override { return false; }
    bool replacesBoth() const override { return true; }
    bool hasSubsystemLines() const override { return true; }
};

// Relies on the KRB base for all behaviour and supplies only its identity, its table and its
// capability check.
class CJ4AvioDeviceKrb511 : public CJ4AvioDeviceKrbBase {
public:
    using CJ4AvioDeviceKrbBase::CJ4AvioDeviceKrbBase;

protected:
    CJ4AvioDevicePxd304* create() const override;
    const _J4AvioResource* table(int* rows) const override;
    const char* boardName() const override { return "KRB511"; }
    // Unlike on KRB510, the capability is checked against the row and then kept, so a value let
    // through here stays with the opened object.
    bool accepts(int row, std::uint32_t capability) const override;
};

// Has the same shape as KRB511 but its own table and check, so a change to one board's rows does
// not carry over to the other.
class CJ4AvioDeviceKrb512 : public CJ4AvioDeviceKrbBase {
public:
    using CJ4AvioDeviceKrbBase::CJ4AvioDeviceKrbBase;

protected:
    CJ4AvioDevicePxd304* create() const override;
    const _J4AvioResource* table(int* rows) const override;
    const char* boardName() const override { return "KRB512"; }
    bool accepts(int row, std::uint32_t capability) const override;
};

// The resource tables of the board types.
extern const _J4AvioResource Pxd304ResourceTable[8];
// Const objects at namespace scope are local to their source file by default, so the defining file
// must see these extern declarations or linking fails. The bounds also guard the row counts: a
// definition with another length does not compile. When a table grows, change the bound here and
// the count reported by table together.
extern const _J4AvioResource Zqm52ResourceTable[10];
extern const _J4AvioResource Krb510ResourceTable[8];
extern const _J4AvioResource Krb511ResourceTable[7];
extern const _J4AvioResource Krb512ResourceTable[7];

// The device object for a board word (null for an empty or unknown word).
IJ4AvioDevice* CreateDeviceForBoard(std::uint32_t boardWord, int slot, CJ4AvioCore* core);

} // namespace J4Avio
