#pragma once
// Where the play scene's elements sit and how they are drawn, apart from what they are wired
// to: each entry is the definition of one element (or of a kind of element the scene makes
// several of) with its anchors, position, size, font size, sprite and colour. The builder
// (play/GameScene.cpp) gives each its name, parent, words and callbacks, so another screen
// shape needs only another table.
#include "engine/core/Math.h"
#include "engine/ui/UiFactory.h"

namespace wordhook {

/// Reference pixels of the 1080×1920 screen unless a field says otherwise.
struct GameSceneLayout {
    // The play field's camera: it stands a little to the right of and above the field's
    // middle and looks at it, so the letters show their sides.
    wh::Vec3 cameraPosition{};     ///< world units
    wh::Vec3 cameraEuler{};        ///< degrees
    float cameraFieldOfView = 60;  ///< degrees, vertical

    // The play screen.
    wh::TextDef touchCountText;  ///< the "{0}/{1}" counter
    wh::ButtonDef exitButton;    ///< round, with `exitIcon` in its middle
    wh::ImageDef exitIcon;
    wh::ImageDef countdownBadge;  ///< each numeral's round badge
    wh::TextDef countdownText;    ///< the digit over it
    wh::ButtonDef skipButton;     ///< with its label
    wh::UiElementDef menuRoot;    ///< the settings menu's button, under the exit button
    wh::ImageDef hookSwitch;      ///< a developer run's dropdown, under the skip button
    wh::TextDef hookSwitchText;   ///< its caption

    // The result screens.
    wh::ImageDef screenCover;        ///< a result screen's background
    wh::UiElementDef clearParticle;  ///< the clear's burst of particles
    wh::ImageDef failedLabel;        ///< the "OOPS!" plate's base
    wh::ImageDef clearLabel;         ///< the "CLEAR!" plate's base
    wh::ImageDef labelFrame;         ///< a plate's frame over its base
    wh::TextDef labelText;           ///< a plate's caption
    wh::ImageDef retryButton;        ///< a round result button's press area
    wh::ImageDef continueButton;
    wh::ImageDef nextButton;
    wh::ImageDef resultPicture;  ///< the skin's picture over a result button
    wh::TextDef resultCaption;   ///< the caption under a result button
    wh::UiElementDef clearStarRoot;
    wh::ImageDef clearStarImage;
    wh::TextDef clearStarText;
    wh::UiElementDef clearNoStarRoot;
    wh::TextDef clearNoStarText;

    /// The table of the 1080×1920 portrait screen.
    static const GameSceneLayout& Portrait();
};

}  // namespace wordhook
