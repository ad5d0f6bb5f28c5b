// The picture holder.
#include "components/picture.h"

namespace orbel {

void TPicture::Assign(const TPicture* other) {
  // Shares the other holder's graphic instead of copying pixels; a graphic with empty pixels
  // counts as none.
  graphic_ =
      (other && other->graphic_ && !other->graphic_->Pixels.Empty()) ? other->graphic_ : nullptr;
  Changed();
}

void TPicture::SetGraphic(TGraphic g) {
  graphic_ = std::make_shared<const TGraphic>(std::move(g));
  Changed();
}

void TPicture::Clear() {
  graphic_.reset();
  Changed();
}

}  // namespace orbel
