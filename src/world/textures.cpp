#include "world/textures.h"

#include "gl11.h"

#include <cctype>
#include <cstring>

#include "app/frmMain.h"
#include "base/little_endian.h"
#include "host/files.h"
#include "world/materials.h"
#include "world/texture_images.h"

namespace OGLUtils {

std::array<std::uint32_t, 6> TextureNames{};
bool TextureGenOn = false;

namespace {

// The status the program ends with when asked to load an image without a
// path: silently, but not as a success.
constexpr int kEmptyPathStatus = 1;

// The never-shown main-window instance whose picture box decodes BMP files.
// Made at the first BMP load and kept for the life of the program; it is
// deliberately never destroyed, so nothing reaches the host after it has
// gone at exit.
frmMain& PictureForm() {
  static frmMain* form = new frmMain();
  return *form;
}

void LoadMot(const std::string& path, PixelArray& pixels, std::int32_t& height,
             std::int32_t& width) {
  host::ByteInput file(path);
  const std::string& shown = file.Path();
  std::uint8_t header[8];
  if (file.Read(header, sizeof header) != sizeof header)
    base::Raise(base::ErrorKind::InputPastEndOfFile,
                "the file ends inside its 8-byte header", shown);
  std::int32_t w = base::LittleEndian32(header), h = base::LittleEndian32(header + 4);
  std::string size = std::to_string(w) + " x " + std::to_string(h);
  if (w < 1 || h < 1)
    base::Raise(base::ErrorKind::SubscriptOutOfRange,
                "the picture size " + size + " is not at least 1 x 1", shown);
  std::uint64_t count = static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h);
  if (count > kMaxMotPixels)
    base::Raise(base::ErrorKind::OutOfMemory,
                "the picture size " + size + " is larger than 16384 x 16384 pixels", shown);
  // Checked against the file's length before anything is allocated, so a
  // short file with a large header costs nothing.
  std::uint64_t bytes = 3 * count;
  if (file.Size() < 8 + bytes)
    base::Raise(base::ErrorKind::InputPastEndOfFile,
                "a " + size + " picture needs " + std::to_string(bytes) +
                    " pixel bytes, the file holds " +
                    std::to_string(file.Size() < 8 ? 0 : file.Size() - 8),
                shown);
  width = w;
  height = h;
  pixels.assign(static_cast<std::size_t>(bytes), 0);
  if (file.Read(pixels.data(), pixels.size()) != pixels.size())
    base::Raise(base::ErrorKind::InputPastEndOfFile, "the file ends inside its pixels", shown);
  file.Close();
}

// The three slots of one image, starting at `base`. The rows handed to GL
// are as long as the unpack alignment of 4 says; when 3 x width is not a
// multiple of 4 GL would read past the end of the array, so the upload then
// comes from a copy with room for that overhang (the picture still shears,
// as it would anywhere, but nothing outside the array is read).
void MakeSlots(int base, const PixelArray& pixels, std::int32_t height, std::int32_t width) {
  PixelArray padded;
  const std::uint8_t* data = UploadData(pixels, height, width, padded);
  for (int filter = 0; filter < 3; ++filter)
    MakeTextureSlot(TextureNames[base + filter], filter, data, height, width);
}

}  // namespace

const std::uint8_t* UploadData(const PixelArray& pixels, std::int32_t height, std::int32_t width,
                               PixelArray& padded) {
  std::size_t tight = 3 * static_cast<std::size_t>(width);
  std::size_t stride = (tight + 3) & ~static_cast<std::size_t>(3);
  if (stride != tight && height > 1) {
    padded.assign(stride * static_cast<std::size_t>(height), 0);
    std::memcpy(padded.data(), pixels.data(), pixels.size());
    return padded.data();
  }
  return pixels.data();
}

void MakeTextureSlot(std::uint32_t name, int filter, const std::uint8_t* data, std::int32_t height,
                     std::int32_t width) {
  glBindTexture(GL_TEXTURE_2D, name);
  switch (filter) {
    case 0:
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexImage2D(GL_TEXTURE_2D, 0, 3, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, data);
      break;
    case 1:
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexImage2D(GL_TEXTURE_2D, 0, 3, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, data);
      break;
    default:
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
      gluBuild2DMipmaps(GL_TEXTURE_2D, 3, width, height, GL_RGB, GL_UNSIGNED_BYTE, data);
      break;
  }
}

void RefuseLargerThanDriver(std::int32_t width, std::int32_t height, const std::string& shown) {
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  if (largest > 0 && (width > largest || height > largest))
    base::Raise(base::ErrorKind::InvalidPicture,
                "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                    " pixels, larger than the largest texture this graphics driver takes (" +
                    std::to_string(largest) + " x " + std::to_string(largest) + ")",
                shown);
}

namespace {

// Loads one image for upload. False when the path names neither kind of
// file: the loader then fills nothing, and an upload would read an empty
// array. A picture larger than the driver's largest texture is an error
// naming the file.
bool LoadForUpload(const std::string& path, PixelArray& pixels, std::int32_t& height,
                   std::int32_t& width) {
  if (!base::IsTrue(LoadTextureImage(path, pixels, height, width))) return false;
  if (ImageKindOf(path) == ImageKind::Neither) return false;
  RefuseLargerThanDriver(width, height, host::ResolvePath(path));
  return true;
}

}  // namespace

ImageKind ImageKindOf(const std::string& path) {
  if (path.size() < 3) return ImageKind::Neither;
  std::string last = path.substr(path.size() - 3);
  for (char& c : last) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (last == "BMP") return ImageKind::Bmp;
  if (last == "MOT") return ImageKind::Mot;
  return ImageKind::Neither;
}

base::Bool16 LoadTextureImage(const std::string& path, PixelArray& pixels,
                              std::int32_t& height, std::int32_t& width) {
  if (path.empty()) host::Current().End(kEmptyPathStatus);
  switch (ImageKindOf(path)) {
    case ImageKind::Bmp: {
      host::FormId box = PictureForm().Picture1();
      host::Current().LoadPicture(box, path);
      PictureToPixels(box, pixels, height, width);
      break;
    }
    case ImageKind::Mot:
      LoadMot(path, pixels, height, width);
      break;
    case ImageKind::Neither:
      break;
  }
  return base::True;
}

void PictureToPixels(host::FormId pictureBox, PixelArray& pixels, std::int32_t& height,
                     std::int32_t& width) {
  host::Host& h = host::Current();
  // The host's picture box always measures in pixels.
  height = base::CLng(h.PictureScaleHeight(pictureBox));
  width = base::CLng(h.PictureScaleWidth(pictureBox));
  if (height < 0 || width < 0)
    base::Raise(base::ErrorKind::InvalidPicture,
                "the picture measures " + std::to_string(width) + " x " +
                    std::to_string(height) + " pixels");
  const std::size_t w = static_cast<std::size_t>(width), rows = static_cast<std::size_t>(height);
  pixels.assign(3 * w * rows, 0);
  std::uint8_t* out = pixels.data();
  // A row a call: one call a pixel took some 10 ns a pixel, more than
  // decoding the file.
  std::vector<std::uint32_t> points;
  for (std::size_t y = 0; y < rows; ++y) {
    h.PictureRow(pictureBox, static_cast<int>(y), points);
    if (points.size() != w)
      base::Raise(base::ErrorKind::InvalidPicture,
                  "a row of the picture holds " + std::to_string(points.size()) + " pixels, not " +
                      std::to_string(w));
    std::uint8_t* row = out + 3 * w * (rows - y - 1);
    for (std::size_t x = 0; x < w; ++x) {
      const std::uint32_t colour = points[x];
      std::uint8_t* p = row + 3 * x;
      p[0] = static_cast<std::uint8_t>(colour);
      p[1] = static_cast<std::uint8_t>(colour >> 8);
      p[2] = static_cast<std::uint8_t>(colour >> 16);
    }
  }
}

base::Bool16 CreateTexturesFrom(const std::string& worldImage, const std::string& titleImage) {
  base::Bool16 result = base::False;
  PixelArray pixels;
  std::int32_t height = 0, width = 0;
  TextureGenOn = false;
  glGenTextures(6, TextureNames.data());
  if (LoadForUpload(worldImage, pixels, height, width)) {
    result = base::True;
    MakeSlots(0, pixels, height, width);
  }
  if (LoadForUpload(titleImage, pixels, height, width)) {
    MakeSlots(3, pixels, height, width);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    TextureGenOn = true;
  }
  PixelArray().swap(pixels);
  return result;
}

base::Bool16 CreateTextures() {
  const base::Bool16 made = CreateTexturesFrom(kWorldImagePath, kTitleImagePath);
  world_materials::CreateTextures();
  return made;
}

}  // namespace OGLUtils
