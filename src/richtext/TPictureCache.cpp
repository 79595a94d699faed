#include "richtext/TPictureCache.h"

#include "richtext/TPictureDecoder.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThreadPool>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

// A few workers: pictures decode beside the window, not in place of every core.
constexpr int kWorkers = 2;
// Decodes asked for after this many newer ones are dropped unstarted: they were for
// a screen scrolled past, and the newer ones are what is shown.
constexpr std::uint64_t kMaxQueued = 64;
// Megabytes of pixels the workers may hold while decoding at once: a PNG is decoded
// whole before it is scaled, so two huge ones go one after the other.
constexpr int kDecodingMegabytes = 256;

std::atomic<std::uint64_t> gRequests{0};

QThreadPool& Pool() {
  static QThreadPool* pool = [] {
    auto* p = new QThreadPool;
    p->setMaxThreadCount(kWorkers);
    // The workers stay: a thread made and ended per screen costs more than it saves.
    p->setExpiryTimeout(-1);
    return p;
  }();
  return *pool;
}

QSemaphore& DecodingMemory() {
  static QSemaphore memory(kDecodingMegabytes);
  return memory;
}

bool IsMetafile(TPictureKind kind) { return kind == TPictureKind::Wmf || kind == TPictureKind::Emf; }

}  // namespace

// What the window's thread and the workers share: which requests still count, where
// results go, and how many decodes run, so that the cache ends only after them.
struct TPictureCache::TShared {
  std::mutex Mutex;
  std::condition_variable Idle;
  QObject* Receiver = nullptr;  // null once the cache is going
  std::uint64_t Generation = 0;
  std::uint64_t Tickets = 0;
  int Running = 0;
};

TPictureCache::TPictureCache() : FShared(std::make_shared<TShared>()), FReceiver(std::make_unique<QObject>()) {
  FShared->Receiver = FReceiver.get();
}

TPictureCache::~TPictureCache() {
  std::unique_lock lock(FShared->Mutex);
  FShared->Receiver = nullptr;
  ++FShared->Generation;
  FShared->Idle.wait(lock, [&] { return FShared->Running == 0; });
  // Results already posted go with the receiver.
}

void TPictureCache::Reset(const TRichDocument* document, std::optional<std::uint64_t> serial) {
  const bool same = document && document == FDocument && serial && FSerial && *serial == *FSerial &&
                    FSizes.size() == document->Pictures().size();
  FDocument = document;
  FSerial = serial;
  ++FGeneration;
  {
    const std::lock_guard lock(FShared->Mutex);
    FShared->Generation = FGeneration;
  }
  FPending.clear();
  if (same) return;
  const std::size_t count = document ? document->Pictures().size() : 0;
  FSizes.assign(count, std::nullopt);
  FBroken.assign(count, false);
  FEntries.clear();
  FBytes = 0;
}

QSize TPictureCache::NaturalSize(std::size_t picture) {
  if (picture >= FSizes.size()) return {};
  std::optional<QSize>& slot = FSizes[picture];
  if (slot) return *slot;
  const TPicture& p = FDocument->Pictures()[picture];
  const QSize size = PictureNaturalSize(FDocument->PictureBytes(p), p.Kind);
  slot = !size.isEmpty() && static_cast<qint64>(size.width()) * size.height() <= kMaxPixels ? size : QSize();
  return *slot;
}

bool TPictureCache::Decodable(std::size_t picture, QSize size) {
  if (size.isEmpty() || picture >= FSizes.size() || FBroken[picture]) return false;
  if (static_cast<qint64>(size.width()) * size.height() > kMaxShownPixels) return false;
  const TPicture& p = FDocument->Pictures()[picture];
  // A metafile is drawn at any size; a plain one does not say its own.
  if (IsMetafile(p.Kind)) return !FDocument->PictureBytes(p).isEmpty();
  return !NaturalSize(picture).isEmpty();
}

TPictureCache::TShown TPictureCache::Shown(std::size_t picture, QSize size) {
  if (!Decodable(picture, size)) return {};
  const TEntry* other = nullptr;
  for (auto it = FEntries.begin(); it != FEntries.end(); ++it) {
    if (it->Picture != picture) continue;
    if (it->Size == size) {
      FEntries.splice(FEntries.begin(), FEntries, it);
      return {FEntries.front().Image, true};
    }
    if (!other) other = &*it;
  }
  Request(picture, size);
  return other ? TShown{other->Image, false} : TShown{};
}

QImage TPictureCache::Image(std::size_t picture, QSize size) {
  if (!Decodable(picture, size)) return {};
  for (auto it = FEntries.begin(); it != FEntries.end(); ++it) {
    if (it->Picture == picture && it->Size == size) {
      FEntries.splice(FEntries.begin(), FEntries, it);
      return FEntries.front().Image;
    }
  }
  const TPicture& p = FDocument->Pictures()[picture];
  QImage image = DecodePicture(FDocument->PictureBytes(p), p.Kind, NaturalSize(picture), size);
  ++FDecodeCount;
  if (image.isNull()) {
    // Damaged bytes: remember so, and the frame stays.
    FBroken[picture] = true;
    return {};
  }
  Keep(picture, size, image);
  return image;
}

void TPictureCache::Request(std::size_t picture, QSize size) {
  const auto key = std::make_pair(picture, static_cast<qint64>(size.width()) << 32 | size.height());
  if (!FPending.insert(key).second) return;
  ++gRequests;
  const TPicture& p = FDocument->Pictures()[picture];
  const QByteArrayView view = FDocument->PictureBytes(p);
  // The document's picture bytes, shared: a worker still reading them keeps them
  // alive after the document is replaced.
  const QByteArray data = FDocument->PictureData();
  const qsizetype start = view.isEmpty() ? 0 : view.data() - data.constData();
  const qsizetype length = view.size();
  const QSize natural = NaturalSize(picture);
  const QSize decodedAt = IsMetafile(p.Kind) || natural.isEmpty() ? size : natural;
  const int megabytes = static_cast<int>(std::min<qint64>(
      kDecodingMegabytes, (static_cast<qint64>(decodedAt.width()) * decodedAt.height() * 4 >> 20) + 1));
  std::uint64_t ticket = 0;
  {
    const std::lock_guard lock(FShared->Mutex);
    ticket = ++FShared->Tickets;
  }
  const std::uint64_t generation = FGeneration;
  std::shared_ptr<TShared> shared = FShared;
  const TPictureKind kind = p.Kind;
  auto job = [this, shared, generation, ticket, data, start, length, kind, natural, size, picture, megabytes] {
    {
      const std::lock_guard lock(shared->Mutex);
      if (shared->Generation != generation) return;
      if (shared->Tickets - ticket > kMaxQueued) {
        // Dropped unstarted; asked for again if it is still shown.
        if (shared->Receiver)
          QMetaObject::invokeMethod(
              shared->Receiver, [=, this] { Deliver(generation, picture, size, QImage(), false); },
              Qt::QueuedConnection);
        return;
      }
      ++shared->Running;
    }
    DecodingMemory().acquire(megabytes);
    QImage image = DecodePicture(QByteArrayView(data).sliced(start, length), kind, natural, size);
    DecodingMemory().release(megabytes);
    const std::lock_guard lock(shared->Mutex);
    --shared->Running;
    if (shared->Receiver && shared->Generation == generation)
      QMetaObject::invokeMethod(
          shared->Receiver, [=, this] { Deliver(generation, picture, size, image, true); }, Qt::QueuedConnection);
    shared->Idle.notify_all();
  };
  // The newest request first: it is for what the reader sees now.
  Pool().start(std::move(job), static_cast<int>(ticket & 0x3FFFFFFF));
}

void TPictureCache::Deliver(std::uint64_t generation, std::size_t picture, QSize size, QImage image, bool decoded) {
  if (generation != FGeneration) return;
  FPending.erase(std::make_pair(picture, static_cast<qint64>(size.width()) << 32 | size.height()));
  if (decoded) {
    ++FDecodeCount;
    if (image.isNull()) FBroken[picture] = true;
    else Keep(picture, size, std::move(image));
  }
  if (FDecoded) FDecoded();
}

void TPictureCache::Keep(std::size_t picture, QSize size, QImage image) {
  // A stand-in of another size goes once the picture is decoded at this one.
  for (auto it = FEntries.begin(); it != FEntries.end();) {
    if (it->Picture == picture && it->Size != size) {
      FBytes -= it->Image.sizeInBytes();
      it = FEntries.erase(it);
    } else {
      ++it;
    }
  }
  FBytes += image.sizeInBytes();
  FEntries.push_front(TEntry{picture, size, std::move(image)});
  while (FEntries.size() > 1 && FBytes > kMaxCachedBytes) {
    FBytes -= FEntries.back().Image.sizeInBytes();
    FEntries.pop_back();
  }
}

std::vector<QSize> TPictureCache::CachedSizes(std::size_t picture) const {
  std::vector<QSize> sizes;
  for (const TEntry& entry : FEntries)
    if (entry.Picture == picture) sizes.push_back(entry.Size);
  return sizes;
}

std::uint64_t TPictureCache::RequestCount() { return gRequests.load(); }

void TPictureCache::SettleDecodes() {
  // A dropped request may be asked for again by the paint its result calls for.
  Pool().waitForDone();
  QCoreApplication::sendPostedEvents();
}
