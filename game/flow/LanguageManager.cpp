/*
 * Chooses the display language once, when the first manager awakes, and hands it to the language
 * components. The manager survives scene changes and reapplies the language after each scene load.
 * Texts also fetch it themselves when enabled, while images wait for ChangLanguge. The language
 * itself lives in TheManager::flow, so the static methods need no manager instance.
 */
#include "game/flow/LanguageManager.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/core/Prefs.h"
#include "game/core/TheManager.h"

using namespace eng;

// Has to be called before the first manager awakes, since the code is read only there.
void LanguageManager::SetLaunchLanguage(const std::string& code) { TheManager::flow.launchLanguage = code; }

void LanguageManager::Awake() {
    FlowState& flow = TheManager::flow;
    // A later scene may bring its own manager; the first one stays and the newcomer removes itself
    // before registering a handler.
    if (flow.languageLoaded) {
        GetWorld().Destroy(OwnerObject());
        return;
    }
    flow.languageLoaded = true;
    GetWorld().DontDestroyOnLoad(OwnerObject());
    // The command line outranks the player's saved choice, which outranks the scene's.
    const std::string saved = Prefs::GetString("Language");
    const std::string& code = flow.launchLanguage.empty() ? saved : flow.launchLanguage;
    // Any other code, including an empty one, leaves initLanguage as the scene set it.
    if (code == "en")
        initLanguage = Language::English;
    else if (code == "zh")
        initLanguage = Language::Chinese;
    flow.language = initLanguage;
    // The handler captures nothing and calls a static method; its id is kept so that OnDestroy can
    // remove it.
    handlerId = GetWorld().AddSceneLoadedHandler([](const std::string&) { ChangLanguge(); });
}

void LanguageManager::OnDestroy() {
    // A duplicate that removed itself in Awake has id 0 and skips this, so its end does not clear
    // the flag of the manager still in use.
    if (handlerId) {
        GetWorld().RemoveSceneLoadedHandler(handlerId);
        handlerId = 0;
        TheManager::flow.languageLoaded = false;
    }
}

void LanguageManager::ChooseLanguage(Language language) {
    // Must be set before ChangLanguge, which takes the language from flow.
    TheManager::flow.language = language;
    Prefs::SetString("Language", language == Language::English ? "en" : "zh");
    ChangLanguge();
}

void LanguageManager::ChangLanguge() {
    const Language language = TheManager::flow.language;
    World& w = World::Current();
    // Each component runs in its own guard, so one that fails does not keep the rest in the old
    // language.
    for (auto* c : w.FindComponents<LanguageImageComponent>())
        eng::Guard(c, "ChangLanguage", [&] { c->ChangLanguage(language); });
    for (auto* c : w.FindComponents<LanguageTextBase>())
        eng::Guard(c, "ChangLanguage", [&] { c->ChangLanguage(language); });
}

std::string LanguageLineBreaks(std::string text) {
    // Each pass replaces the two characters backslash and n with one line break, so the loop ends
    // when no pair is left. A text such as A\nB*C comes out as three lines.
    for (size_t p; (p = text.find("\\n")) != std::string::npos;) text.replace(p, 2, "\n");
    for (auto& ch : text)
        if (ch == '*') ch = '\n';
    return text;
}

void LanguageTextBase::ChangLanguage(Language language) {
    mText = LanguageLineBreaks(language == Language::English ? EnglishText : ChineseText);
    Show(mText);
}

// The display element is looked up once and kept.
static void ShowOn(Ref<Label>& label, Component& self, const std::string& text) {
    // Needs a Label on the same object.
    if (!label) label = self.GetObject().GetComponent<Label>();
    label->text = text;
}

void LanguageUILabelComponent::Show(const std::string& text) { ShowOn(label, *this, text); }
void LanguageTextComponent::Show(const std::string& text) { ShowOn(label, *this, text); }
void LanguageTextMeshComponent::Show(const std::string& text) { ShowOn(label, *this, text); }

void LanguageImageComponent::ChangLanguage(Language language) {
    // A sprite already set from scene data is kept; the search runs only when the field is empty.
    if (!mImage) mImage = GetObject().GetComponent<Sprite>();
    mImage->texture = language == Language::English ? EnglishSprite : ChineseSprite;
}

CARSHOP_COMPONENT(LanguageManager) { t.Field("initLanguage", &LanguageManager::initLanguage); }

CARSHOP_COMPONENT(LanguageTextBase) {
    t.Field("ChineseText", &LanguageTextBase::ChineseText)
        .Field("EnglishText", &LanguageTextBase::EnglishText)
        .Field("mText", &LanguageTextBase::mText)
        .Method("ChangLanguage", &LanguageTextBase::ChangLanguage);
}
// The base brings in the text fields and ChangLanguage, so scene data uses the same names for all
// three text kinds.
CARSHOP_COMPONENT(LanguageUILabelComponent) { t.Base<LanguageTextBase>(); }
CARSHOP_COMPONENT(LanguageTextComponent) { t.Base<LanguageTextBase>(); }
CARSHOP_COMPONENT(LanguageTextMeshComponent) { t.Base<LanguageTextBase>(); }
CARSHOP_COMPONENT(LanguageImageComponent) {
    t.Field("mImage", &LanguageImageComponent::mImage)
        .Field("ChineseSprite", &LanguageImageComponent::ChineseSprite)
        .Field("EnglishSprite", &LanguageImageComponent::EnglishSprite)
        .Method("ChangLanguage", &LanguageImageComponent::ChangLanguage);
}
