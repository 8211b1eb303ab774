// A workbook's container: a zip archive held in memory, its members read
// through minizip and zlib, each inflated in blocks and cut off at a bound, so
// that a member that inflates to gigabytes is refused early and in bounded
// memory, whatever sizes the archive's directory claims.
//
//   ZipPackage package(bytes);           // raises EWorkbookError if not a zip
//   package.Has("xl/workbook.xml")
//   package.Read("xl/workbook.xml", [](std::string_view block) { ... });
//   ZipWriter out; out.Add("a.xml", "<a/>"); std::string zip = out.Finish();
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace deviation_rank {

inline constexpr std::size_t kInflationPerByte = 100;  // a member at most 100 x the file ...
inline constexpr std::size_t kLeastInflation = std::size_t{64} << 20;  // ... or 64 MiB if more
inline constexpr std::size_t kMostInflation = std::size_t{1} << 30;    // and never over 1 GiB

class ZipPackage {
 public:
  // The archive's bytes, which must outlive it.
  explicit ZipPackage(std::string_view bytes);
  ~ZipPackage();
  ZipPackage(const ZipPackage&) = delete;
  ZipPackage& operator=(const ZipPackage&) = delete;

  bool Has(const std::string& name) const;
  // The member inflated, block by block; raises EWorkbookError where it is
  // damaged or inflates beyond the bound.
  void Read(const std::string& name, const std::function<void(std::string_view)>& take) const;
  // The member whole, for the small ones.
  std::string ReadAll(const std::string& name) const;

 private:
  struct Archive;
  std::unique_ptr<Archive> archive_;
  std::size_t inflation_limit_;
};

// A zip archive built in memory, its members deflated.
class ZipWriter {
 public:
  ZipWriter();
  ~ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;
  void Add(const std::string& name, std::string_view bytes);
  // A member written in pieces: Begin, Write ..., End.
  void Begin(const std::string& name);
  void Write(std::string_view bytes);
  void End();
  std::string Finish();

 private:
  struct Archive;
  std::unique_ptr<Archive> archive_;
};

}  // namespace deviation_rank
