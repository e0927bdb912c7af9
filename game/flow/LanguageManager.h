#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "game/core/TheManager.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

// The display language (TheManager::flow.language): the command line's, else the one the player
// chose in the settings (saved under "Language" as "en" or "zh"), else the first scene's.
class LanguageManager : public eng::Component {
   public:
    Language initLanguage = Language::English;

    void Awake() override;
    void OnDestroy() override;

    // Re-applies the current language to every language component of the open scenes.
    static void ChangLanguge();
    static bool IsChinese() { return TheManager::flow.language == Language::Chinese; }
    // "--lang en|zh" for this run; "" keeps the saved or the scene's choice.
    static void SetLaunchLanguage(const std::string& code);
    // The settings' choice: saved, and every text of the open scenes shown in it at once.
    static void ChooseLanguage(Language language);

   private:
    int handlerId = 0;
};

// Texts with both variants. "\n" (backslash, n) and "*" in a variant become line breaks.
std::string LanguageLineBreaks(std::string text);

class LanguageTextBase : public eng::Component {
   public:
    std::string mText;  // the variant shown last
    std::string ChineseText;
    std::string EnglishText;

    void OnEnable() override { ChangLanguage(TheManager::flow.language); }
    void ChangLanguage(Language language);

   protected:
    virtual void Show(const std::string& text) = 0;
};

// A UI label.
class LanguageUILabelComponent : public LanguageTextBase {
   protected:
    void Show(const std::string& text) override;

   private:
    eng::Ref<eng::Label> label;
};

// A plain UI text (the same label widget here).
class LanguageTextComponent : public LanguageTextBase {
   protected:
    void Show(const std::string& text) override;

   private:
    eng::Ref<eng::Label> label;
};

// A text in the 3D scene (a world-space label).
class LanguageTextMeshComponent : public LanguageTextBase {
   protected:
    void Show(const std::string& text) override;

   private:
    eng::Ref<eng::Label> label;
};

// An image with a picture per language; applied only when the manager asks.
class LanguageImageComponent : public eng::Component {
   public:
    eng::Ref<eng::Sprite> mImage;
    std::shared_ptr<eng::Texture> ChineseSprite;
    std::shared_ptr<eng::Texture> EnglishSprite;

    void ChangLanguage(Language language);
};
