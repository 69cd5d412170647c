#include <wtqxutil/GioFileDevice.h>

#include <wtqx/util/assertion.h>

#include <dlfcn.h>

#include <cstdint>
#include <stdexcept>

namespace {

// The few GLib types the device touches, by their stable C layouts; GIO's headers are not needed
// since nothing links GIO.
struct GError {
    uint32_t domain;
    int code;
    char* message;
};
typedef void* gpointer;
typedef int gboolean;
typedef int64_t goffset;
typedef long gssize;

enum { G_SEEK_CUR = 0, G_SEEK_SET = 1, G_SEEK_END = 2 };

struct GIOFunctions {
    void (*g_type_init)();
    void (*g_object_unref)(gpointer);
    gpointer (*g_object_ref)(gpointer);
    void (*g_error_free)(GError*);
    gssize (*g_input_stream_read)(gpointer, void*, size_t, gpointer, GError**);
    gssize (*g_output_stream_write)(gpointer, void const*, size_t, gpointer, GError**);
    gboolean (*g_seekable_seek)(gpointer, goffset, int, gpointer, GError**);
    goffset (*g_seekable_tell)(gpointer);
    gboolean (*g_input_stream_close)(gpointer, gpointer, GError**);
    gboolean (*g_output_stream_close)(gpointer, gpointer, GError**);
    gboolean (*g_io_stream_close)(gpointer, gpointer, GError**);
    gpointer (*g_file_new_for_commandline_arg)(char const*);
    gpointer (*g_file_read)(gpointer, gpointer, GError**);
    gpointer (*g_file_replace)(gpointer, char const*, gboolean, int, gpointer, GError**);
    gpointer (*g_file_open_readwrite)(gpointer, gpointer, GError**);
    gpointer (*g_io_stream_get_input_stream)(gpointer);
    gpointer (*g_io_stream_get_output_stream)(gpointer);
    bool initialized = false;
};

GIOFunctions gio;

class GnomeException : public std::runtime_error {
public:
    GnomeException(std::string const& context, std::string const& message)
        : std::runtime_error(context + ": " + message) {}
};

class GnomeErrorHelper {
public:
    GnomeErrorHelper() = default;
    GnomeErrorHelper(GnomeErrorHelper const&) = delete;
    GnomeErrorHelper& operator=(GnomeErrorHelper const&) = delete;
    ~GnomeErrorHelper() {
        if (error_)
            gio.g_error_free(error_);
    }
    GError** out() { return &error_; }

    void check(std::string const& context) {
        if (!error_)
            return;
        std::string const message = error_->message ? error_->message : "";
        gio.g_error_free(error_);
        error_ = nullptr;
        throw GnomeException(context, message);
    }

private:
    GError* error_ = nullptr;
};

// A GIO object pointer that releases its object only when it owns it.
class Handle {
public:
    Handle() = default;
    Handle(Handle const&) = delete;
    Handle& operator=(Handle const&) = delete;
    ~Handle() { reset(); }

    void set(gpointer object, bool owned) {
        reset();
        object_ = object;
        owned_ = owned;
    }
    void reset() {
        if (object_ && owned_)
            gio.g_object_unref(object_);
        object_ = nullptr;
        owned_ = false;
    }
    gpointer get() const { return object_; }

private:
    gpointer object_ = nullptr;
    bool owned_ = false;
};

template <class F> bool load(void* library, char const* name, F& function) {
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

} // namespace

namespace util {

struct gio_file_device::data {
    // Released in this order when the data goes: read-write stream, output stream, input stream.
    Handle input;
    Handle output;
    Handle readwrite;
    ~data() {
        readwrite.reset();
        output.reset();
        input.reset();
    }
};

void gio_init() {
    if (gio.initialized)
        return;
    void* library = dlopen("libgio-2.0.so.0", RTLD_LAZY);
    if (!library)
        return;
    bool const ok = load(library, "g_type_init", gio.g_type_init) &&
                    load(library, "g_object_unref", gio.g_object_unref) &&
                    load(library, "g_object_ref", gio.g_object_ref) &&
                    load(library, "g_error_free", gio.g_error_free) &&
                    load(library, "g_input_stream_read", gio.g_input_stream_read) &&
                    load(library, "g_output_stream_write", gio.g_output_stream_write) &&
                    load(library, "g_seekable_seek", gio.g_seekable_seek) &&
                    load(library, "g_seekable_tell", gio.g_seekable_tell) &&
                    load(library, "g_input_stream_close", gio.g_input_stream_close) &&
                    load(library, "g_output_stream_close", gio.g_output_stream_close) &&
                    load(library, "g_io_stream_close", gio.g_io_stream_close) &&
                    load(library, "g_file_new_for_commandline_arg", gio.g_file_new_for_commandline_arg) &&
                    load(library, "g_file_read", gio.g_file_read) &&
                    load(library, "g_file_replace", gio.g_file_replace) &&
                    load(library, "g_file_open_readwrite", gio.g_file_open_readwrite) &&
                    load(library, "g_io_stream_get_input_stream", gio.g_io_stream_get_input_stream) &&
                    load(library, "g_io_stream_get_output_stream", gio.g_io_stream_get_output_stream);
    if (!ok)
        return;
    gio.g_type_init();
    gio.initialized = true;
}

bool gio_available() {
    return gio.initialized;
}

gio_file_device::gio_file_device(std::string const& path, std::ios_base::openmode mode) : data_(new data) {
    assertion_check(gio_available(), "gio available");
    open(path, mode);
}

void gio_file_device::open(std::string const& path, std::ios_base::openmode mode) {
    close();
    struct FileObject {
        gpointer file;
        ~FileObject() {
            if (file)
                gio.g_object_unref(file);
        }
    } const file{gio.g_file_new_for_commandline_arg(path.c_str())};

    bool const in = (mode & std::ios_base::in) != 0;
    bool const out = (mode & std::ios_base::out) != 0;
    GnomeErrorHelper error;
    if (in && !out) {
        gpointer stream = gio.g_file_read(file.file, nullptr, error.out());
        error.check("Unsuccessful open for reading");
        data_->input.set(stream, true);
    } else if (out && !in) {
        gpointer stream = gio.g_file_replace(file.file, nullptr, 0, 0, nullptr, error.out());
        error.check("Unsuccessful open for writing");
        data_->output.set(stream, true);
    } else {
        gpointer stream = gio.g_file_open_readwrite(file.file, nullptr, error.out());
        error.check("Unsuccessful open for reading and writing");
        data_->readwrite.set(stream, true);
        data_->input.set(gio.g_io_stream_get_input_stream(stream), false);
        data_->output.set(gio.g_io_stream_get_output_stream(stream), false);
    }
}

std::streamsize gio_file_device::read(char* buffer, std::streamsize count) {
    assertion_check(data_->input.get() != nullptr, "is open");
    GnomeErrorHelper error;
    gssize const n =
        gio.g_input_stream_read(data_->input.get(), buffer, static_cast<size_t>(count), nullptr, error.out());
    error.check("Unsuccessful read");
    return n;
}

std::streamsize gio_file_device::write(char const* bytes, std::streamsize count) {
    assertion_check(data_->output.get() != nullptr, "is open");
    GnomeErrorHelper error;
    gssize const n = gio.g_output_stream_write(data_->output.get(), bytes, static_cast<size_t>(count),
                                               nullptr, error.out());
    error.check("Unsuccessful write");
    return n;
}

std::streampos gio_file_device::seek(boost::iostreams::stream_offset offset, std::ios_base::seekdir way) {
    int type = -1;
    if (way == std::ios_base::beg)
        type = G_SEEK_SET;
    else if (way == std::ios_base::cur)
        type = G_SEEK_CUR;
    else if (way == std::ios_base::end)
        type = G_SEEK_END;
    assertion_check(type != -1, "valid seek directon");
    gpointer seekable = data_->input.get() ? data_->input.get() : data_->output.get();
    assertion_check(seekable != nullptr, "is open");
    GnomeErrorHelper error;
    gio.g_seekable_seek(seekable, offset, type, nullptr, error.out());
    error.check("Unsuccessful seek");
    return std::streampos(static_cast<std::streamoff>(gio.g_seekable_tell(seekable)));
}

void gio_file_device::close() {
    if (data_->input.get()) {
        GnomeErrorHelper error;
        gio.g_input_stream_close(data_->input.get(), nullptr, error.out());
        error.check("Unsuccessful close");
        data_->input.reset();
    }
    if (data_->output.get()) {
        GnomeErrorHelper error;
        gio.g_output_stream_close(data_->output.get(), nullptr, error.out());
        error.check("Unsuccessful close");
        data_->output.reset();
    }
    if (data_->readwrite.get()) {
        GnomeErrorHelper error;
        gio.g_io_stream_close(data_->readwrite.get(), nullptr, error.out());
        error.check("Unsuccessful close");
        data_->readwrite.reset();
    }
}

bool gio_file_device::is_open() const {
    return data_->input.get() != nullptr || data_->output.get() != nullptr;
}

} // namespace util
