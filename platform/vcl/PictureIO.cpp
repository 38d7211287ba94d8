/*
 * Encodes a picture completely in memory, JPEG through libjpeg and BMP and PNG through Qt's
 * writer, and only then passes the bytes to WriteFileAtomically. An encoding error therefore comes
 * up before the target is touched. The write goes through QSaveFile, which puts the new file in
 * place at commit. The injected fault is shared state: it affects each write until SetFileFault
 * replaces or clears it.
 */
#include "PictureIO.h"

#include <rtl/SysUtils.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <jpeglib.h>
#include <jerror.h>

namespace vcl {

namespace {

std::optional<TFileFault> gFault;

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// --- libjpeg glue ---------------------------------------------------------
// Everything between setjmp and a possible longjmp is plain C data: no C++
// object with a destructor may be skipped by the jump, and no exception may
// pass through libjpeg's frames. The error is turned into an exception only
// after Encode has returned.

struct ErrorManager {
    // Must stay the first member: libjpeg knows only the address of pub, and ExitOnError casts it
    // back to the whole struct. MemoryDestination relies on the same layout.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// libjpeg requires that this handler does not return; the jump lands in Encode's setjmp with the
// value 1.
void ExitOnError(j_common_ptr cinfo)
{
    auto *err = reinterpret_cast<ErrorManager *>(cinfo->err);
    std::longjmp(err->jump, 1);
}

// Replaces libjpeg's default, which prints to stderr.
void IgnoreMessage(j_common_ptr) {}

// A growing malloc'ed buffer we keep track of ourselves: jpeg_mem_dest hands
// its buffer back only on success and loses it after a late error.
struct MemoryDestination {
    jpeg_destination_mgr pub;
    JOCTET *buffer;
    std::size_t capacity;
    std::size_t used;
};

void InitMemory(j_compress_ptr cinfo)
{
    auto *dest = reinterpret_cast<MemoryDestination *>(cinfo->dest);
    dest->capacity = 65536;
    dest->buffer = static_cast<JOCTET *>(std::malloc(dest->capacity));
    if (!dest->buffer)
        ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 10);
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = dest->capacity;
}

// Called when the buffer is full, so the whole old capacity is data and writing continues right
// after it: 65536 bytes grow to 131072, with the next byte at offset 65536 and 65536 free.
boolean GrowMemory(j_compress_ptr cinfo)
{
    auto *dest = reinterpret_cast<MemoryDestination *>(cinfo->dest);
    const std::size_t bigger = dest->capacity * 2;
    // Kept apart from dest->buffer until it is known to be valid: after a failed realloc the old
    // block still exists and the caller frees it.
    auto *grown = static_cast<JOCTET *>(std::realloc(dest->buffer, bigger));
    if (!grown)
        ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 10);
    dest->buffer = grown;
    dest->pub.next_output_byte = grown + dest->capacity;
    dest->pub.free_in_buffer = bigger - dest->capacity;
    dest->capacity = bigger;
    return TRUE;
}

void TermMemory(j_compress_ptr cinfo)
{
    auto *dest = reinterpret_cast<MemoryDestination *>(cinfo->dest);
    // With a capacity of 131072 and 31072 bytes free, 100000 are used.
    dest->used = dest->capacity - dest->pub.free_in_buffer;
}

// rgb: rows of 3 bytes per pixel. Returns 0 or libjpeg's message number;
// the caller frees dest->buffer in either case.
int Encode(const unsigned char *rgb, int width, int height, std::size_t bytesPerLine, int quality,
           MemoryDestination *dest)
{
    jpeg_compress_struct cinfo;
    ErrorManager err;
    // Fills in the default handlers, so the two replacements have to come after it.
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = ExitOnError;
    err.pub.output_message = IgnoreMessage;
    // Armed before the first libjpeg call that can fail. An error in a later call returns here a
    // second time, with the message number left in err.
    if (setjmp(err.jump)) {
        const int code = err.pub.msg_code;
        jpeg_destroy_compress(&cinfo);
        return code;
    }
    jpeg_create_compress(&cinfo);
    dest->pub.init_destination = InitMemory;
    dest->pub.empty_output_buffer = GrowMemory;
    dest->pub.term_destination = TermMemory;
    cinfo.dest = &dest->pub;

    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Chooses its defaults from in_color_space, so that must be set before, and the quality after,
    // or the defaults would overwrite it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // jpeg_write_scanlines advances next_scanline itself. Rows are stepped by bytesPerLine because
    // QImage pads them to 4 bytes: a width of 5 takes 15 bytes but steps by 16.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb + cinfo.next_scanline * bytesPerLine);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    // Runs TermMemory, so dest->used is set only when encoding gets this far.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return 0;
}

} // namespace

[[noreturn]] void RaiseCreateError(const QString &fileName, const QString &reason)
{
    const QString full = QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
    throw rtl::Exception(QCoreApplication::translate("vcl::PictureIO", "Datei \"%1\" kann nicht erstellt werden. %2").arg(full, reason).toStdString());
}

void SetFileFault(std::optional<TFileFault> fault) { gFault = fault; }

void WriteFileAtomically(const QString &fileName, std::span<const QByteArrayView> parts)
{
    const auto injected = [](TFileStep step) { return gFault && gFault->step == step; };
    // Does not return: cancelling makes QSaveFile discard its temporary file, then
    // RaiseCreateError throws.
    const auto fail = [&](QSaveFile &file, const QString &reason) {
        file.cancelWriting();
        RaiseCreateError(fileName, reason);
    };
    QSaveFile file(fileName);
    if (injected(TFileStep::Open))
        RaiseCreateError(fileName, SystemReason(gFault->error));
    if (!file.open(QIODevice::WriteOnly))
        RaiseCreateError(fileName, file.errorString());
    // -1 means no write fault; otherwise the bytes still to be let through.
    qint64 budget = injected(TFileStep::Write) ? std::max<qint64>(gFault->afterBytes, 0) : -1;
    for (const QByteArrayView part : parts) {
        // With afterBytes 10 and parts of 6 and 8 bytes, the first is written whole and leaves 4;
        // the second writes 4 and fails. The flush makes those bytes really reach the file.
        if (budget >= 0 && part.size() >= budget) {
            file.write(part.data(), budget);
            file.flush();
            fail(file, SystemReason(gFault->error));
        }
        if (file.write(part.data(), part.size()) != part.size())
            fail(file, file.errorString());
        if (budget >= 0)
            budget -= part.size();
    }
    // The data was shorter than afterBytes; the requested fault is still raised.
    if (budget >= 0) {
        file.flush();
        fail(file, SystemReason(gFault->error));
    }
    if (injected(TFileStep::Commit)) {
        file.flush();
        fail(file, SystemReason(gFault->error));
    }
    // Until this succeeds the target keeps its old content.
    if (!file.commit())
        RaiseCreateError(fileName, file.errorString());
}

void WriteFileAtomically(const QString &fileName, const QByteArray &data)
{
    const QByteArrayView whole(data);
    WriteFileAtomically(fileName, std::span<const QByteArrayView>(&whole, 1));
}

// Encoded in memory by Qt's writer for format, then written as a whole.
static void WriteWithQt(const QImage &picture, const char *format, const QString &fileName)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file extension to take it from.
    QImageWriter writer(&buffer, format);
    if (!writer.write(picture))
        RaiseCreateError(fileName, writer.errorString());
    WriteFileAtomically(fileName, data);
}

void WriteBmp(const QImage &picture, const QString &fileName)
{
    // Qt writes a 32-bit picture as 24-bit BI_RGB; the conversion only
    // settles formats Qt would otherwise write with a palette or fail on.
    const QImage opaque = picture.format() == QImage::Format_RGB32 ? picture
                                                                   : picture.convertToFormat(QImage::Format_RGB32);
    WriteWithQt(opaque, "bmp", fileName);
}

void WriteJpeg(const QImage &picture, const QString &fileName, int quality)
{
    // Three bytes per pixel in the order red, green, blue, as Encode declares to libjpeg.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    // Zeroed, so that freeing the buffer is harmless if Encode fails before it is allocated.
    MemoryDestination dest{};
    const int code = Encode(rgb.constBits(), rgb.width(), rgb.height(), static_cast<std::size_t>(rgb.bytesPerLine()),
                            quality, &dest);
    QByteArray data;
    if (code == 0)
        data = QByteArray(reinterpret_cast<const char *>(dest.buffer), static_cast<qsizetype>(dest.used));
    // Freed after the copy and before the throw, so both outcomes release it.
    std::free(dest.buffer);
    if (code != 0)
        throw rtl::Exception(QCoreApplication::translate("vcl::PictureIO", "JPEG-Fehler #%1").arg(code).toStdString());
    WriteFileAtomically(fileName, data);
}

void WritePng(const QImage &picture, const QString &fileName)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    WriteWithQt(rgb, "png", fileName);
}

} // namespace vcl
