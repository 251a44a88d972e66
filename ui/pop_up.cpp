#include "ui/pop_up.h"
#include "engine/core/engine.h"

#include "audio/other_audio_sources.h"
#include "engine/core/time.h"
#include "engine/run/trace.h"
#include "engine/ui/image.h"
#include "foundation/texts.h"
#include "ui/panel_counter.h"

#include <algorithm>

void PopUp::PopIn(const std::string& text) {
  if (std::find(messages->begin(), messages->end(), text) != messages->end()) return;
  messages->push_back(text);
}

void PopUp::Start() {
  anim = GetComponent<Animator>();
  message = gameObject()->GetComponentInChildren<Text>(true);
  background = GetComponent<Image>();
  // Between two messages the toast is not drawn at all (not even shrunk to nothing).
  const AnimatorState* popIn =
      anim && anim->controller() ? anim->controller()->FindState("PopIn") : nullptr;
  if (popIn && popIn->clip) {
    WeakRef<PopUp> self(this);
    anim->AddEvent("PopIn", popIn->clip->Length(), [self] {
      if (PopUp* p = self.Get(); p && messages->empty()) p->Show(false);
    });
  }
  Show(false);
}

void PopUp::Show(bool shown) {
  if (background) background->SetEnabled(shown);
  if (message) message->SetEnabled(shown);
}

void PopUp::Place() {
  // Over the home screen near the bottom; with a popup open (whose buttons sit low) at the top
  // edge, where a panel has only its headline.
  bool popupOpen = PanelCounter::Instance && PanelCounter::Instance->Count() > 0;
  RectTransform& rect = gameObject()->transform;
  rect.anchorMin = rect.anchorMax = {0.5f, popupOpen ? 1.0f : 0.0f};
  rect.anchoredPosition = {0.0f, popupOpen ? -TOP_MARGIN : BOTTOM_MARGIN};
}

void PopUp::FixedUpdate() {
  if (messages->empty()) return;
  Engine::Get().RequestFrameIn(0.0);  // the next message waits for this one's clip
  if (starting_) {
    // The trigger takes effect in the frame's animation step, after the fixed steps: until
    // that has run, the clip of the message just shown is not playing yet.
    if (Time::frameCount() == shownFrame_) return;
    starting_ = false;
  }
  if (anim && anim->IsClipPlaying("PopIn")) return;
  // In the language of the moment it shows.
  std::string next = Texts::Tr(messages->front());
  messages->pop_front();
  if (message) message->text = next;
  Show(true);
  Place();
  if (anim) anim->SetTrigger("PopIn");
  starting_ = true;
  shownFrame_ = Time::frameCount();
  if (OtherAudioSources::Instance)
    OtherAudioSources::Instance->PlayAudio(OtherAudioSources::Instance->plop);
  Trace::Emit("toast", {{"text", next}});
}
