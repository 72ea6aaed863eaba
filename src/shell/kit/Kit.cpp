/*
 * Builds the pieces of a screen in code: the builders create objects, add and set their engine
 * components, and return the object or component the caller goes on to use. Sizes pass through
 * Sized and Element, which keep them in one LayoutElement for the parent's stack. Pictures pass
 * through Slice, which leaves a plain coloured image when there is none, and words through
 * Caption, which sets look and translation tag together. Column and Row make an object stack its
 * children; OutOfStack, Grow and SameLine change how an object takes part in its parent's stack.
 */
#include "shell/kit/Kit.h"

#include "engine/Resources.h"
#include "localization/HiddenTranslator.h"
#include "localization/LocaleTextTag.h"
#include "shell/kit/Pictures.h"

namespace kit {
namespace {

// Reuses the element already there, so Sized, Grow and OutOfStack can be applied to the same
// object in turn, each adding its own settings to the others'.
engine::LayoutElement* Element(engine::Object* object) {
    auto* element = object->GetComponent<engine::LayoutElement>();
    return element ? element : object->AddComponent<engine::LayoutElement>();
}

// Draws the image from a nine-slice picture of the kit (if the assets have it).
void Slice(engine::Image* image, const PictureSpec& spec) {
    image->sprite = Picture(spec);
    // Type, border and outset stay untouched without a picture, and the image remains a plain area
    // in the colour its builder set.
    if (!image->sprite)
        return;
    image->type = engine::ImageType::Sliced;
    image->border = spec.Border();
    image->outset = spec.margin;
}

// Only words of kind Key get the tag that marks a label for translation; other text stays as
// given.
void ApplyWords(engine::Object* object, engine::Text* text, const Words& words) {
    text->text = words.text;
    if (words.kind == Words::Kind::Key)
        object->SetTag(std::string(LOCALE_TEXT_TAG));
}

// A left-aligned text inside a box, 30 units in from the sides and 10 from top and bottom: a 600
// by 100 box leaves it 540 by 80. The alignment is set after Caption, which centres.
engine::Text* Inset(engine::Object* parent, const std::string& name, const Words& words, Type type) {
    engine::Object* object = parent->CreateChild(name);
    object->rect.SetAnchors({0, 0}, {1, 1}, {30, 10}, {-30, -10});
    engine::Text* text = Caption(object, words, type);
    text->alignment = engine::TextAnchor::MiddleLeft;
    return text;
}

}  // namespace

// Null when the assets lack the picture; Slice relies on that to fall back.
std::shared_ptr<engine::Sprite> Picture(const PictureSpec& spec) {
    return engine::Resources::Default().LoadSprite(spec.name);
}

engine::Object* Screen(engine::Scene& scene, engine::Color backdrop) {
    engine::Object* root = scene.CreateRoot(scene.Name());
    root->rect.Stretch();
    // Made first, so that whatever is added to the root later is drawn over it.
    Backdrop(root, backdrop);
    return root;
}

engine::Object* Backdrop(engine::Object* parent, engine::Color color) {
    engine::Object* backdrop = parent->CreateChild("Background");
    backdrop->rect.Stretch();
    backdrop->AddComponent<engine::Image>()->color = color;
    // Without this a Column or Row put on the parent would give the backdrop a place among the
    // contents.
    return OutOfStack(backdrop);
}

engine::Object* Panel(engine::Object* parent, const std::string& name, Shown shown) {
    engine::Object* panel = parent->CreateChild(name);
    panel->rect.Stretch();
    // A panel built hidden is switched off here, after its component is added; the caller
    // activates it to show it.
    if (shown == Shown::No) {
        panel->AddComponent<HiddenTranslator>();
        panel->SetActive(false);
    }
    // A layer covers its parent; it never takes a place in the parent's stack.
    return OutOfStack(panel);
}

engine::Object* Card(engine::Object* parent, const std::string& name, engine::Vec2 size, Surface surface,
                     engine::Color color) {
    engine::Object* card = Sized(parent->CreateChild(name), size);
    auto* image = card->AddComponent<engine::Image>();
    image->color = color;
    Slice(image, surface == Surface::Dialog ? DIALOG_PICTURE : CARD_PICTURE);
    return card;
}

namespace {
// An existing StackLayout is set anew instead of joined by a second one, so Row on an object that
// was a Column turns it into a row with the new spacing, padding and alignment.
engine::Object* Stacked(engine::Object* object, const Stack& stack, Direction direction) {
    auto* layout = object->GetComponent<StackLayout>();
    if (!layout)
        layout = object->AddComponent<StackLayout>();
    layout->direction = direction;
    layout->spacing = stack.spacing;
    layout->padding = stack.padding;
    layout->childAlignment = stack.align;
    return object;
}
}  // namespace

engine::Object* Column(engine::Object* object, const Stack& stack) {
    return Stacked(object, stack, Direction::Column);
}

engine::Object* Row(engine::Object* object, const Stack& stack) {
    return Stacked(object, stack, Direction::Row);
}

// An empty object that holds a gap open. Flexible room keeps the height as the preferred one and
// adds the same stretch weight of 1 that Grow gives.
engine::Object* Space(engine::Object* column, float height, Room room) {
    engine::Object* space = column->CreateChild("Space");
    auto* element = Element(space);
    element->preferredHeight = height;
    if (room == Room::Flexible)
        element->flexibleHeight = 1;
    return space;
}

engine::Object* SameLine(engine::Object* object) {
    // Marking the same object twice leaves a single mark.
    if (!object->GetComponent<SameLineMark>())
        object->AddComponent<SameLineMark>();
    return object;
}

// The object's own anchors then decide where it lies, and the parent's stack passes over it.
engine::Object* OutOfStack(engine::Object* object) {
    Element(object)->ignoreLayout = true;
    return object;
}

engine::Object* Grow(engine::Object* object) {
    Element(object)->flexibleHeight = 1;
    return object;
}

// The size is written twice: as the preferred size, which a parent's stack reads, and into the
// rectangle, for an object that stands in no stack.
engine::Object* Sized(engine::Object* object, engine::Vec2 size) {
    auto* element = Element(object);
    element->preferredWidth = size.x;
    element->preferredHeight = size.y;
    object->rect.sizeDelta = size;
    return object;
}

// Returns the content, not the view: children go into the content, which stacks them in a column,
// while `size` belongs to the view around it. ScrollOf leads back from the content to the
// ScrollRect.
engine::Object* ScrollView(engine::Object* parent, const std::string& name, engine::Vec2 size,
                           const Stack& stack) {
    engine::Object* view = Sized(parent->CreateChild(name), size);
    // Transparent, but it takes the drags that scroll.
    view->AddComponent<engine::Image>()->color = engine::Color{0, 0, 0, 0};
    // Cuts off the part of the content that reaches beyond the view.
    view->AddComponent<engine::RectMask>();
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    engine::Object* content = view->CreateChild("Content");
    // As wide as the view and hung from its top edge; with the pivot at the top too, added rows
    // extend the content downwards.
    content->rect.SetAnchors({0, 1}, {1, 1});
    content->rect.pivot = {0.5f, 1};
    Column(content, stack);
    // Lets the content's height follow its rows, which gives the ScrollRect its range; the width
    // stays with the anchors.
    content->AddComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = content;
    return content;
}

// Gives null for a null object, for one without a parent, and for a child of a scroll view that is
// not its content, such as an overlay placed beside it.
engine::ScrollRect* ScrollOf(engine::Object* content) {
    engine::Object* view = content ? content->Parent() : nullptr;
    auto* scroll = view ? view->GetComponent<engine::ScrollRect>() : nullptr;
    return scroll && scroll->content == content ? scroll : nullptr;
}

// Adds the Text to the object given and creates no child, so call it once for an object. Callers
// that want another colour, style or alignment change the returned text afterwards.
engine::Text* Caption(engine::Object* object, const Words& words, Type type) {
    const TextLook look = LookOf(type);
    auto* text = object->AddComponent<engine::Text>();
    text->fontSize = look.size;
    text->color = look.color;
    text->fontStyle = look.style;
    text->alignment = engine::TextAnchor::MiddleCenter;
    // A caption lets taps through to the control it lies on.
    text->raycastTarget = false;
    ApplyWords(object, text, words);
    return text;
}

// A height of 0 or less means none is given: a type of size 40 then gets a rectangle 60 units
// tall, and the layout element is left without a preferred height.
engine::Text* Label(engine::Object* parent, const std::string& name, const Words& words, Type type,
                    float height) {
    engine::Object* object = parent->CreateChild(name);
    // Outside a column: a screen's width inside its margins, one line tall unless told.
    object->rect.sizeDelta = {1080 - 2 * SCREEN_MARGIN, height > 0 ? height : LookOf(type).size * 1.5f};
    auto* element = Element(object);
    // As wide as the column, whatever the text: the text wraps inside.
    element->preferredWidth = 0;
    element->flexibleWidth = 1;
    if (height > 0)
        element->preferredHeight = height;
    return Caption(object, words, type);
}

// The caption lies on a child stretched over the button, 20 units in from the sides and 8 from top
// and bottom: a 400 by 100 button leaves it 360 by 84.
engine::Button* Button(engine::Object* parent, const std::string& name, const Words& caption,
                       const Look& look, engine::Vec2 size, std::function<void()> onClick) {
    engine::Object* object = Sized(parent->CreateChild(name), size);
    auto* image = object->AddComponent<engine::Image>();
    image->color = look.fill;
    Slice(image, BUTTON_PICTURE);
    auto* button = object->AddComponent<engine::Button>();
    // The pressed picture goes with the normal one; a button drawn in plain colour would otherwise
    // turn into a picture while held down.
    if (image->sprite)
        button->pressedSprite = Picture(BUTTON_PRESSED_PICTURE);
    engine::Object* label = object->CreateChild("Text");
    label->rect.SetAnchors({0, 0}, {1, 1}, {20, 8}, {-20, -8});
    engine::Text* text = Caption(label, caption, Type::Button);
    // Has to follow Caption, which sets the colour and style of Type::Button; the font size stays
    // that of the type.
    text->color = look.text;
    text->fontStyle = look.style;
    // An empty function is left out, since calling one throws; the caller can still add a handler
    // to the returned button.
    if (onClick)
        button->onClick.Add(std::move(onClick));
    return button;
}

engine::Button* Button(engine::Object* parent, const std::string& name, const Words& caption,
                       const Look& look, std::function<void()> onClick) {
    return Button(parent, name, caption, look, BUTTON_WIDE, std::move(onClick));
}

// A slider used for display only: the fill is its moving part, and there is no handle.
engine::Slider* ProgressBar(engine::Object* parent, const std::string& name, engine::Vec2 size) {
    engine::Object* object = Sized(parent->CreateChild(name), size);
    object->AddComponent<engine::Image>()->color = ColorManager::LevelBarNormal;
    engine::Object* fill = object->CreateChild("Fill");
    fill->rect.Stretch();
    fill->AddComponent<engine::Image>()->color = ColorManager::LevelBarActive;
    auto* slider = object->AddComponent<engine::Slider>();
    // The user cannot drag it; the value changes through code.
    slider->interactable = false;
    slider->fillRect = fill;
    // Comes after fillRect is set, because the fill was stretched over the whole bar above and has
    // to start empty.
    slider->SetValueWithoutNotify(0);
    return slider;
}

// Typed text and placeholder are two labels over the same inset area, each with its own type, so
// the hint looks different from what the user enters.
engine::InputField* Field(engine::Object* parent, const std::string& name, const Hint& hint, Secret secret,
                          int characterLimit) {
    engine::Object* object = Sized(parent->CreateChild(name), FIELD);
    auto* image = object->AddComponent<engine::Image>();
    image->color = ColorManager::White;
    Slice(image, FIELD_PICTURE);
    auto* field = object->AddComponent<engine::InputField>();
    field->characterLimit = characterLimit;
    field->contentType =
        secret == Secret::Yes ? engine::ContentType::Password : engine::ContentType::Standard;
    engine::Text* text = Inset(object, "Text", Words::None(), Type::Field);
    // The entry stays on one line however long it grows.
    text->wrap = false;
    field->textComponent = text;
    field->placeholder = Inset(object, "Placeholder", hint, Type::Hint);
    return field;
}

// The background image is the track and takes the taps; the knob is the toggle's graphic, so the
// toggle shows it while on and hides it while off.
engine::Toggle* Switch(engine::Object* parent, const std::string& name, engine::Vec2 size) {
    engine::Object* object = Sized(parent->CreateChild(name), size);
    auto* track = object->AddComponent<engine::Image>();
    track->color = ColorManager::Secondary;
    Slice(track, FIELD_PICTURE);
    auto* toggle = object->AddComponent<engine::Toggle>();
    engine::Object* mark = object->CreateChild("Checkmark");
    // The knob fills the right half while on: the track alone reads as off.
    mark->rect.SetAnchors({0.5f, 0}, {1, 1}, {0, 10}, {-10, -10});
    auto* knob = mark->AddComponent<engine::Image>();
    knob->color = ColorManager::Primary;
    knob->raycastTarget = false;
    Slice(knob, BUTTON_PICTURE);
    toggle->graphic = knob;
    return toggle;
}

// The closed box shows the chosen entry in the label and an arrow at its right end; the list takes
// the field's font size and colour, so open and closed entries match.
engine::Dropdown* Choice(engine::Object* parent, const std::string& name,
                         const std::vector<std::string>& entries, engine::Vec2 size) {
    engine::Object* object = Sized(parent->CreateChild(name), size);
    auto* box = object->AddComponent<engine::Image>();
    box->color = ColorManager::White;
    Slice(box, FIELD_PICTURE);
    auto* dropdown = object->AddComponent<engine::Dropdown>();
    engine::Text* label = Inset(object, "Label", Words::None(), Type::Field);
    label->wrap = false;
    dropdown->captionText = label;
    engine::Object* arrow = object->CreateChild("Arrow");
    // A strip 50 units wide that ends 20 units before the right edge, at the full height of the
    // box.
    arrow->rect.SetAnchors({1, 0}, {1, 1}, {-70, 0}, {-20, 0});
    // Plain words, so the sign gets no translation tag.
    Caption(arrow, Words::Plain("\u25BC"), Type::Small)->color = ColorManager::FieldText;
    dropdown->itemFontSize = LookOf(Type::Field).size;
    dropdown->itemTextColor = ColorManager::FieldText;
    dropdown->AddOptions(entries);
    return dropdown;
}

// Track, fill and handle are separate children, created in the order they are drawn: the handle
// lies over the fill and the fill over the track. The slider moves fill and handle inside their
// own areas.
engine::Slider* SliderBar(engine::Object* parent, const std::string& name, engine::Vec2 size) {
    engine::Object* object = Sized(parent->CreateChild(name), size);
    engine::Object* track = object->CreateChild("Background");
    // The middle 40 percent of the height: on a bar 80 units high the track runs from 24 to 56.
    // The fill area below uses the same anchors, so the two line up.
    track->rect.SetAnchors({0, 0.3f}, {1, 0.7f});
    auto* trackImage = track->AddComponent<engine::Image>();
    trackImage->color = ColorManager::Secondary;
    Slice(trackImage, FIELD_PICTURE);
    engine::Object* area = object->CreateChild("Fill Area");
    area->rect.SetAnchors({0, 0.3f}, {1, 0.7f});
    engine::Object* fill = area->CreateChild("Fill");
    // No width to begin with; the slider widens it with the value.
    fill->rect.SetAnchors({0, 0}, {0, 1});
    auto* fillImage = fill->AddComponent<engine::Image>();
    fillImage->color = ColorManager::Primary;
    fillImage->raycastTarget = false;
    engine::Object* handleArea = object->CreateChild("Handle Slide Area");
    // Half a handle is kept free at each end. A 600 by 80 bar has a handle 80 wide whose centre
    // moves between 40 and 560, so it stays within the bar at both extremes.
    handleArea->rect.SetAnchors({0, 0}, {1, 1}, {size.y / 2, 0}, {-size.y / 2, 0});
    engine::Object* handle = handleArea->CreateChild("Handle");
    // As wide as the bar is high, centred on the point the slider sets.
    handle->rect.SetAnchors({0, 0}, {0, 1}, {-size.y / 2, 0}, {size.y / 2, 0});
    auto* handleImage = handle->AddComponent<engine::Image>();
    handleImage->color = ColorManager::White;
    Slice(handleImage, BUTTON_PICTURE);
    auto* slider = object->AddComponent<engine::Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    return slider;
}

}  // namespace kit
