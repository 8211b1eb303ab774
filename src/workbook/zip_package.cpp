/*
 * Implements ZipPackage and ZipWriter on minizip, whose file functions are redirected to a Memory
 * cursor, so no archive touches disk. Reading walks the caller's bytes through data and size;
 * writing grows a string of the writer's own. ZipPackage opens the zip directory on construction
 * and derives its inflation bound from the file's size. Read locates a member, refuses an
 * encrypted one, then inflates it in 64 KiB blocks, counting bytes against the bound before each
 * block reaches the caller. ZipWriter wraps each member in Begin, Write and End, and Finish writes
 * the directory and hands over the bytes.
 */
#include "workbook/zip_package.h"

#include <unzip.h>
#include <zip.h>

#include <algorithm>
#include <cstring>

#include "workbook/workbook_error.h"

namespace deviation_rank {

namespace {

// minizip's file functions over a buffer in memory: reading one the caller
// holds, or writing one of our own.
struct Memory {
  // Set only when reading; written is set only when writing.
  const char* data = nullptr;
  std::string* written = nullptr;
  std::size_t size = 0;
  std::size_t position = 0;
};

// The Memory given as opaque becomes the stream for every other callback, so the file name is
// ignored and callers pass "".
voidpf ZCALLBACK OpenMemory(voidpf opaque, const void*, int) {
  return opaque;
}

uLong ZCALLBACK ReadMemory(voidpf, voidpf stream, void* buffer, uLong size) {
  auto& memory = *static_cast<Memory*>(stream);
  // Clamped to the bytes left, so at the end a read returns 0 instead of running past the buffer.
  const std::size_t count = std::min<std::size_t>(size, memory.size - memory.position);
  std::memcpy(buffer, memory.data + memory.position, count);
  memory.position += count;
  return static_cast<uLong>(count);
}

uLong ZCALLBACK WriteMemory(voidpf, voidpf stream, const void* buffer, uLong size) {
  auto& memory = *static_cast<Memory*>(stream);
  std::string& out = *memory.written;
  // A write past the end grows the string; a write after a seek back overwrites the bytes in
  // place.
  if (memory.position + size > out.size()) out.resize(memory.position + size);
  std::memcpy(out.data() + memory.position, buffer, size);
  memory.position += size;
  // Kept equal to the string's length so that a seek from the end and the seek bound see what has
  // been written.
  memory.size = out.size();
  return size;
}

ZPOS64_T ZCALLBACK TellMemory(voidpf, voidpf stream) {
  return static_cast<Memory*>(stream)->position;
}

long ZCALLBACK SeekMemory(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto& memory = *static_cast<Memory*>(stream);
  const std::size_t base = origin == ZLIB_FILEFUNC_SEEK_SET   ? 0
                           : origin == ZLIB_FILEFUNC_SEEK_CUR ? memory.position
                                                              : memory.size;
  // Rejects a seek beyond the end: with size 100, an offset of 10 from base 95 fails, since 10 is
  // more than 5. The min keeps the subtraction from wrapping when base exceeds size.
  if (offset > memory.size - std::min(base, memory.size)) return -1;
  memory.position = base + offset;
  return 0;
}

int ZCALLBACK CloseMemory(voidpf, voidpf) {
  return 0;
}
int ZCALLBACK ErrorMemory(voidpf, voidpf) {
  return 0;
}

zlib_filefunc64_def MemoryFunctions(Memory* memory) {
  // The order follows zlib_filefunc64_def's fields; memory is the opaque value passed to
  // OpenMemory.
  return {OpenMemory, ReadMemory,  WriteMemory, TellMemory,
          SeekMemory, CloseMemory, ErrorMemory, memory};
}

[[noreturn]] void Damaged(const std::string& what) {
  throw EWorkbookError("the workbook is damaged (" + what +
                       "): open it in a spreadsheet and save it again");
}

constexpr std::size_t kBlockBytes = std::size_t{1} << 16;  // inflated a read

}  // namespace

struct ZipPackage::Archive {
  Memory memory;
  unzFile file = nullptr;
};

ZipPackage::ZipPackage(std::string_view bytes) : archive_(std::make_unique<Archive>()) {
  archive_->memory = {bytes.data(), nullptr, bytes.size(), 0};
  zlib_filefunc64_def functions = MemoryFunctions(&archive_->memory);
  archive_->file = unzOpen2_64("", &functions);
  if (archive_->file == nullptr) Damaged("its zip directory cannot be read");
  // A 1 MiB file allows 100 MiB per member; a 100 KiB file would allow under 10 MiB, so it gets 64
  // MiB; a 20 MiB file would allow 2000 MiB, so it is capped at 1 GiB.
  inflation_limit_ =
      std::min(kMostInflation, std::max(kLeastInflation, kInflationPerByte * bytes.size()));
}

ZipPackage::~ZipPackage() {
  if (archive_->file != nullptr) unzClose(archive_->file);
}

bool ZipPackage::Has(const std::string& name) const {
  // The 1 makes the name match case-sensitive. Locating moves minizip's current member, which is
  // why Read locates again instead of relying on Has.
  return unzLocateFile(archive_->file, name.c_str(), 1) == UNZ_OK;
}

void ZipPackage::Read(const std::string& name,
                      const std::function<void(std::string_view)>& take) const {
  unzFile file = archive_->file;
  if (unzLocateFile(file, name.c_str(), 1) != UNZ_OK) Damaged(name + " is missing");
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(file, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
    Damaged(name + " cannot be read");
  }
  // Bit 0 of the member's general purpose flag marks encryption; it is checked before inflating so
  // that the message asks for the password to be removed instead of calling the file damaged.
  if (info.flag & 1) {
    throw EWorkbookError(
        "the workbook is encrypted: remove its password in the spreadsheet "
        "(or save a copy without one) and read that");
  }
  if (unzOpenCurrentFile(file) != UNZ_OK) Damaged(name + " cannot be read");
  std::string block(kBlockBytes, '\0');
  std::size_t total = 0;
  for (;;) {
    const int got = unzReadCurrentFile(file, block.data(), static_cast<unsigned>(block.size()));
    if (got < 0) {
      unzCloseCurrentFile(file);
      Damaged(name + " does not inflate");
    }
    if (got == 0) break;
    total += static_cast<std::size_t>(got);
    // The count is checked before take, so the block that crosses the bound never reaches the
    // handler, and memory stays one block whatever sizes the directory claims.
    if (total > inflation_limit_) {
      unzCloseCurrentFile(file);
      throw EWorkbookError(name + " inflates to more than " +
                           std::to_string(inflation_limit_ >> 20) +
                           " MiB, beyond what a sheet of a class needs: refused");
    }
    take(std::string_view(block.data(), static_cast<std::size_t>(got)));
  }
  // Closing after the whole member is read is where minizip compares the CRC, so a corrupt member
  // is caught here even when every block inflated.
  if (unzCloseCurrentFile(file) != UNZ_OK) Damaged(name + " fails its check");
}

std::string ZipPackage::ReadAll(const std::string& name) const {
  std::string all;
  Read(name, [&](std::string_view block) { all += block; });
  return all;
}

struct ZipWriter::Archive {
  std::string bytes;
  Memory memory;
  zipFile file = nullptr;
};

ZipWriter::ZipWriter() : archive_(std::make_unique<Archive>()) {
  // Everything minizip writes lands in archive_->bytes, which Finish moves out.
  archive_->memory = {nullptr, &archive_->bytes, 0, 0};
  zlib_filefunc64_def functions = MemoryFunctions(&archive_->memory);
  archive_->file = zipOpen2_64("", APPEND_STATUS_CREATE, nullptr, &functions);
}

ZipWriter::~ZipWriter() {
  // Closes only an archive that Finish did not close, since Finish sets file to nullptr.
  if (archive_->file != nullptr) zipClose(archive_->file, nullptr);
}

void ZipWriter::Add(const std::string& name, std::string_view bytes) {
  Begin(name);
  Write(bytes);
  End();
}

void ZipWriter::Begin(const std::string& name) {
  // A fixed time, so that the same table makes the same bytes.
  zip_fileinfo info{};
  info.tmz_date = {0, 0, 0, 1, 0, 2020};
  // The final argument is minizip's zip64 flag, set for every member.
  zipOpenNewFileInZip64(archive_->file, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                        Z_DEFLATED, Z_DEFAULT_COMPRESSION, 1);
}

void ZipWriter::Write(std::string_view bytes) {
  // Written in pieces of at most kBlockBytes, since zipWriteInFileInZip takes an unsigned length.
  for (std::size_t at = 0; at < bytes.size(); at += kBlockBytes) {
    const std::size_t count = std::min(kBlockBytes, bytes.size() - at);
    zipWriteInFileInZip(archive_->file, bytes.data() + at, static_cast<unsigned>(count));
  }
}

void ZipWriter::End() {
  zipCloseFileInZip(archive_->file);
}

std::string ZipWriter::Finish() {
  zipClose(archive_->file, nullptr);
  archive_->file = nullptr;
  return std::move(archive_->bytes);
}

}  // namespace deviation_rank
