"""The persistent scene: lifecycle, dispatcher, the real camera, the UI handler and the canvas with
the four screens of the level cycle, the popup, the toast and the pointer-input area."""

from content import comp, node, rect, stretch, text, image, color, vec

WHITE = color(1, 1, 1)
DARK = color(0.08, 0.09, 0.13, 0.85)
GOLD = color(1, 0.82, 0.2)
GREEN = color(0.25, 0.75, 0.35)
ORANGE = color(0.95, 0.55, 0.15)
PURPLE = color(0.45, 0.3, 0.75)


OUTLINE = color(0.05, 0.05, 0.1, 0.9)
KICK_ZONES = [("G", "PERFECT!", color(0.35, 1, 0.45)), ("LY", "GREAT!", color(1, 0.93, 0.5)),
              ("DY", "GOOD", color(1, 0.78, 0.25)), ("LR", "OK", color(1, 0.5, 0.45)),
              ("DR", "WEAK", color(1, 0.35, 0.35))]


def panel(name, states, transition, children, time=0.3, full=True, size=(1080, 1920), pos=None):
    """A screen panel: a canvas group, the panel behaviour and its moving "Content" child. A full
    panel covers the screen's safe area, so what is anchored to its edges stays visible."""
    content = stretch("Content", children=children) if full else rect("Content", children=children)
    comps = [comp("CanvasGroup", {"alpha": 0}),
             comp("UIBehaviour", {"uiSystem": "UISystem", "activeStates": states, "transition": transition,
                                  "time": time})]
    if full:
        comps.append(comp("SafeArea"))
    return rect(name, comps, [content], anchor_min=(0, 0) if full else None, anchor_max=(1, 1) if full else None,
                size=(0, 0) if full else size, pos=pos)


def landscape(element, anchor, pos, size=None, scale=1):
    """Gives a canvas element a second placement for landscape screens; the element as built is
    the portrait placement."""
    fields = element["transform"]
    place = {"anchorMin": vec(*anchor), "anchorMax": vec(*anchor), "anchoredPosition": vec(*pos),
             "sizeDelta": vec(*size) if size else fields.get("sizeDelta", vec(100, 100)), "scale": scale}
    element.setdefault("components", []).append(comp("AspectLayout", {"landscape": place}))
    return element


def outlined(name, value, font_size, **kw):
    """A text with a dark outline: it reads over any ground, sky or prop."""
    element = text(name, value, font_size, **kw)
    element["components"][0]["fields"]["outline"] = OUTLINE
    return element


def button(name, caption, pos, size, color_, behaviour=None, id_=None, extra_children=None, primary=False,
           anchor=None, extra_comps=None):
    """A button; `primary` marks the one keys press on its screen before they move the focus."""
    comps = [comp("Image", {"color": color_, "raycastTarget": True}), comp("Button", {"defaultFocus": primary}),
             comp("UIAnimateable"), comp("UIClickSound", {"_audioData": "UIClickSound"})]
    if behaviour:
        comps.append(comp(behaviour))
    comps += extra_comps or []
    children = [outlined("Caption", caption, 64, size=size, color_=WHITE)] + (extra_children or [])
    return rect(name, comps, children, pos=pos, size=size, id_=id_, anchor_min=anchor, anchor_max=anchor)


def upgrade_panel(name, title, reference, pos, value_context):
    ids = {k: name + k for k in ("Value", "Price", "Level", "Coin", "Arrow", "Panel")}
    return rect(name,
                [comp("Image", {"color": DARK, "raycastTarget": True}),
                 comp("Button", {"onClick": [{"target": ids["Panel"], "method": "OnClick"}]}), comp("UIAnimateable"),
                 comp("UIClickSound", {"_audioData": "UIClickSound"}),
                 comp("UIUpgradeSystem", id_=ids["Panel"], fields={"_variable": reference, "_textValue": ids["Value"],
                                          "_textPrice": ids["Price"], "_textLevel": ids["Level"],
                                          "_currencyIcon": ids["Coin"], "_arrowIcon": ids["Arrow"],
                                          "_levelContext": "Lv ", "_valueContext": value_context,
                                          "_currency": "Currency"})],
                [text("Title", title, 52, pos=(0, 200), size=(420, 80), color_=GOLD),
                 text("Value", "", 96, pos=(0, 60), size=(420, 140), id_=ids["Value"]),
                 text("Level", "", 44, pos=(0, -60), size=(420, 70), id_=ids["Level"]),
                 image("Arrow", GREEN, pos=(150, -60), size=(56, 56), id_=ids["Arrow"], sprite="Arrow"),
                 image("Coin", GOLD, pos=(-110, -170), size=(56, 56), id_=ids["Coin"], sprite="Coin"),
                 text("Price", "", 56, pos=(30, -170), size=(300, 80), id_=ids["Price"])],
                pos=pos, size=(440, 520))


def canvas():
    # The canvas fits a 1080 x 1920 portrait frame (turned on a landscape screen) inside the
    # screen; panels cover the safe area. Portrait elements anchor to the edge they belong to;
    # landscape ones move into the columns beside the 3D view, which keeps the bully, the meter
    # and the body in its middle third. The strip under PLAY is left free for a row of settings.
    top_bar = panel("TopBar", ["Initial", "Gameplay", "Finish", "Upgrades"], "FromTop", [
        image("CurrencyBadge", DARK, pos=(-220, -90), size=(360, 110), anchor=(1, 1), children=[
            image("Coin", GOLD, pos=(-120, 0), size=(60, 60), sprite="Coin"),
            text("CurrencyDisplay", "0", 56, pos=(40, 0), size=(240, 90),
                 extra=[comp("UIText_IntVariableDisplay", {"_variable": "Currency", "_context": "{0}"})])]),
        image("LevelBadge", DARK, pos=(220, -90), size=(360, 110), anchor=(0, 1), children=[
            text("LevelDisplay", "", 52, size=(340, 90),
                 extra=[comp("UILevelNumberDisplay", {"_variable": "CurrentLevel", "_context": "Level {0}"})])]),
        # While the daily flight is flown: the level badge speaks of the campaign, this of today.
        rect("DailyMark", [comp("BoolVariableActivator", {"_variable": "DailyFlightOn", "_activeObjects": ["dailyMark"],
                                                          "_announceState": False})], [
            image("DailyBadge", PURPLE, size=(240, 110), id_="dailyMark", children=[
                text("DailyLabel", "DAILY", 48, size=(220, 90))]),
        ], pos=(0, -90), size=(240, 110), anchor_min=(0.5, 1), anchor_max=(0.5, 1)),
    ], time=0.25)

    def toggle(name, caption, variable, x, landscape_x):
        label = name + "Label"
        return landscape(rect(name, [comp("Image", {"color": DARK, "raycastTarget": True}), comp("Button"),
                                     comp("UIClickSound", {"_audioData": "UIClickSound"}),
                                     comp("UISettingToggle", {"_variable": variable, "_onSave": "SaveRequest",
                                                              "_label": label, "_caption": caption})],
                              [outlined("Label", caption + " ON", 44, size=(280, 140), id_=label)],
                              pos=(x, 150), size=(300, 160), anchor_min=(0.5, 0), anchor_max=(0.5, 0)),
                         (0, 0), (landscape_x, 120), scale=0.8)

    # The player's settings: a row in the strip under PLAY; in landscape, under the title's column.
    settings = panel("SettingsPanel", ["Initial"], "FromBottom", [
        toggle("SoundToggle", "SOUND", "SoundOn", -330, 170),
        toggle("MusicToggle", "MUSIC", "MusicOn", 0, 420),
        toggle("VibrationToggle", "VIBRATE", "VibrationOn", 330, 670),
    ], time=0.25)

    title = panel("InitialPanel", ["Initial"], "FromBottom", [
        landscape(outlined("Title", "THUDDER", 150, pos=(0, -240), size=(1000, 200), color_=GOLD, anchor=(0.5, 1),
                           extra=[comp("UIAnimateable")]), (0, 0.5), (380, 190), scale=0.85),
        landscape(outlined("Tagline", "Kick him. Watch him fly.", 56, pos=(0, -370), size=(1000, 90),
                           anchor=(0.5, 1)), (0, 0.5), (380, 60), scale=0.75),
        # The current level's best flight under the tagline, and a button that plays it again once
        # there is one; in landscape, in the title's column.
        landscape(rect("BestFlight", [comp("BoolVariableActivator", {"_variable": "HasBest",
                                                                     "_activeObjects": ["bestBadge"],
                                                                     "_announceState": False})], [
            image("BestFlightBadge", DARK, size=(760, 100), id_="bestBadge", children=[
                text("BestFlightText", "", 56, size=(740, 90), color_=GOLD,
                     extra=[comp("UIText_StringVariableDisplay", {"_variable": "BestFlightText"})])]),
        ], pos=(0, -500), size=(760, 100), anchor_min=(0.5, 1), anchor_max=(0.5, 1)), (0, 0.5), (380, -70),
                  scale=0.75),
        landscape(rect("WatchBest", [comp("BoolVariableActivator", {"_variable": "HasBestFlight",
                                                                    "_activeObjects": ["watchBest"],
                                                                    "_announceState": False})], [
            button("WatchBestButton", "Watch best", (0, 0), (520, 160), DARK, id_="watchBest",
                   extra_comps=[comp("UIWatchBestButton", {"_personalBests": "PersonalBests"})]),
        ], pos=(0, -650), size=(520, 160), anchor_min=(0.5, 1), anchor_max=(0.5, 1)), (0, 0.5), (380, -200),
                  scale=0.8),
        # Today's extra level above PLAY, with its own best above it.
        landscape(button("DailyFlightButton", "DAILY FLIGHT", (0, 560), (620, 160), PURPLE, anchor=(0.5, 0),
                         extra_comps=[comp("UIDailyFlightButton", {"_dailyFlight": "DailyFlight"})],
                         extra_children=[outlined("DailyBest", "", 44, pos=(0, 115), size=(900, 64), color_=WHITE,
                                                  extra=[comp("UIText_StringVariableDisplay",
                                                              {"_variable": "DailyBestText"})])]),
                  (1, 0), (-400, 400), scale=0.8),
    ])

    start = panel("StartPanel", ["Initial", "Upgrades"], "FromBottom", [
        landscape(button("StartButton", "PLAY", (0, 340), (620, 180), GREEN, behaviour="UIStartButton", primary=True,
                         anchor=(0.5, 0)), (1, 0), (-400, 160)),
    ])

    clips = {"Head": "HeadHit", "Arm": "ArmHit", "Feet": "FeetHit", "Torso": "TorsoHit"}
    hit_video = landscape(rect("HitVideo", [comp("HitVideoPlayer", {
        "_videos": [{"bodyPart": part, "video": [clip + "1", clip + "2"]} for part, clip in clips.items()],
        "_onBodyVideoTriggered": "BodyVideoTriggered", "_parent": "hitVideoParent", "_hitCooldownDuration": 1.5,
        "_uiHitVideoPool": "UIHitVideoPool"})], pos=(-200, -620), size=(300, 300), id_="hitVideoParent",
        anchor_min=(1, 1), anchor_max=(1, 1)), (1, 0.5), (-230, 40))

    gameplay = panel("GameplayPanel", ["Gameplay"], "Fade", [
        # The pointer-input area covers the screen under the HUD; presses reach the power meter
        # only through it.
        stretch("InputArea", [comp("Image", {"color": color(0, 0, 0, 0), "raycastTarget": True}),
                              comp("InputArea", {"_customInput": "TapInput"})]),
        landscape(outlined("ScoreDisplay", "0", 72, pos=(0, -260), size=(800, 110), color_=WHITE, anchor=(0.5, 1),
                           extra=[comp("UIText_FloatVariableDisplay", {"_variable": "Score", "_context": "Score {0}"})]),
                  (0.5, 1), (0, -90), scale=0.9),
        landscape(outlined("DistanceDisplay", "0 m", 64, pos=(0, -370), size=(800, 100), color_=GOLD,
                           anchor=(0.5, 1), extra=[comp("UIGoalDistanceDisplay", {
                               "_distance": "CurrentDistance", "_context": "{0} m", "_goalContext": "{0} / {1} m"})]),
                  (0.5, 1), (0, -190), scale=0.9),
        landscape(rect("TapToKick", [comp("UITapToKick", {"_tamselInputSystem": "TapInput", "_promptText": "tapText",
                                                          "_icon": "tapIcon"})], [
            outlined("PromptText", "TAP TO KICK!", 88, pos=(0, 60), size=(900, 130), color_=WHITE, id_="tapText"),
            image("PromptIcon", color(1, 1, 1, 0.95), pos=(0, -100), size=(150, 150), id_="tapIcon", sprite="Tap",
                  extra=[comp("TweenAnimation", {"animationType": "Scale", "endValue": vec(1.2, 1.2, 1),
                                                 "duration": 0.45, "ease": "InOutSine", "loops": -1,
                                                 "loopType": "Yoyo", "autoPlay": True})]),
        ], pos=(0, 440), size=(900, 360), anchor_min=(0.5, 0), anchor_max=(0.5, 0)), (1, 0), (-420, 280), scale=0.8),
        # The zone the kick hit, where the prompt was: its name in the meter's colours, brighter.
        landscape(outlined("KickZone", "", 110, pos=(0, 500), size=(900, 150), id_="kickZoneText", anchor=(0.5, 0),
                           extra=[comp("UIKickZoneFlash", {"_tamselInputSystem": "TapInput", "_text": "kickZoneText",
                                                           "_zones": [{"level": z, "label": l, "color": c}
                                                                      for z, l, c in KICK_ZONES]})]),
                  (1, 0), (-420, 330), scale=0.8),
        hit_video,
    ], time=0.35)

    finish = panel("FinishPanel", ["Finish"], "Scale", [
        landscape(rect("NewBest", [comp("BoolVariableActivator", {"_variable": "NewBest",
                                                                  "_activeObjects": ["newBestText"],
                                                                  "_announceState": False})], [
            outlined("NewBestText", "NEW BEST!", 96, size=(900, 130), color_=GOLD, id_="newBestText",
                     extra=[comp("UIAnimateable")]),
        ], pos=(0, -860), size=(900, 130), anchor_min=(0.5, 1), anchor_max=(0.5, 1)), (0, 0.5), (480, 330),
                  scale=0.75),
        # Under the top bar, so the finish view's body and flag show below it.
        landscape(image("ResultBox", DARK, pos=(0, -480), size=(900, 600), anchor=(0.5, 1), children=[
            outlined("ResultTitle", "WHAT A FLIGHT!", 84, pos=(0, 205), size=(860, 120), color_=GOLD,
                     extra=[comp("UILevelResultDisplay", {
                         "_progression": "PlayerProgression", "_levelsManager": "LevelsManager",
                         "_note": "resultNote", "_clearedText": "LEVEL CLEARED!",
                         "_closeText": "SO CLOSE \u2014 {0} %",
                         "_lastLevelNote": "Every level done! This one now repeats.",
                         "_retryNote": "Fly 95 % of the way to pass"})]),
            text("ResultNote", "", 40, pos=(0, 125), size=(860, 60), color_=WHITE, id_="resultNote"),
            text("DistanceResult", "", 70, pos=(0, 20), size=(860, 110),
                 extra=[comp("UIText_IntVariableDisplay", {"_variable": "CurrentDistance",
                                                           "_context": "Distance {0} m"})]),
            text("ScoreResult", "", 70, pos=(0, -120), size=(860, 110),
                 extra=[comp("UIText_FloatVariableDisplay", {"_variable": "Score", "_context": "Score +{0}"})]),
        ]), (0, 0.5), (480, 0), scale=0.85),
        landscape(button("SaveClipButton", "Save clip", (0, 500), (520, 160), DARK, anchor=(0.5, 0),
                         extra_comps=[comp("UISaveClipButton", {"_personalBests": "PersonalBests"})]),
                  (1, 0), (-400, 380)),
        landscape(button("ContinueButton", "CONTINUE", (0, 300), (620, 180), ORANGE, behaviour="UIContinueButton",
                         primary=True, anchor=(0.5, 0)), (1, 0), (-400, 160)),
    ])

    upgrades = panel("UpgradesPanel", ["Upgrades"], "FromLeft", [
        landscape(outlined("UpgradesTitle", "UPGRADES", 96, pos=(0, -400), size=(1000, 140), color_=GOLD,
                           anchor=(0.5, 1)), (0.5, 1), (0, -90), scale=0.8),
        landscape(upgrade_panel("PowerUpgrade", "KICK POWER", "PowerUpgradeRef", (-250, 120), "x"),
                  (0.5, 0.5), (-250, 20), scale=0.85),
        landscape(upgrade_panel("MultiplierUpgrade", "SCORE BONUS", "ScoreMultiplierUpgradeRef", (250, 120), "x"),
                  (0.5, 0.5), (250, 20), scale=0.85),
        landscape(outlined("UpgradesHint", "Tap a card to buy", 48, pos=(0, -260), size=(1000, 80)),
                  (0.5, 0), (-250, 200), size=(600, 80)),
    ])

    popup = rect("Popup",
                 [comp("CanvasGroup", {"alpha": 0}),
                  comp("UIBehaviour_Generic", {"uiSystem": "UISystem", "activeStates": ["Popup"], "transition": "Scale",
                                               "time": 0.2, "_popupEvent": "Popup_Event",
                                               "_popupCloseEvent": "PopupClose_Event", "_system": "UISystem",
                                               "_state": "Popup", "_title": "popupTitle",
                                               "_description": "popupDescription", "_button": "popupButton"})],
                 [stretch("Content", children=[
                     # Far wider than any screen: the fader darkens all that lies behind.
                     rect("Dim", [comp("Image", {"color": color(0, 0, 0, 0), "raycastTarget": False}),
                                  comp("UIMenuBehaviourFader", {"_darkAlpha": 0.6})], size=(8000, 8000)),
                     image("Box", DARK, size=(900, 700), children=[
                         text("Title", "", 60, pos=(0, 250), size=(800, 90), id_="popupTitle"),
                         text("Description", "", 40, pos=(0, 40), size=(800, 260), id_="popupDescription"),
                         rect("Buttons", children=[
                             rect("ButtonTemplate", [comp("Image", {"color": GREEN, "raycastTarget": True}),
                                                     comp("Button", {"defaultFocus": True})],
                                  [outlined("Caption", "", 44, size=(260, 150))], size=(260, 150),
                                  id_="popupButton", active=False)], pos=(0, -230), size=(800, 150)),
                     ]),
                 ])], size=(900, 700))

    # While a clip is being written, on every screen: a bar that fills as it goes.
    clip_progress = rect("ClipProgress", [comp("BoolVariableActivator", {
        "_variable": "ClipWriting", "_activeObjects": ["clipBar"], "_announceState": False})], [
        image("ClipBar", DARK, size=(620, 70), id_="clipBar", extra=[
            comp("Slider", {"minValue": 0, "maxValue": 1, "value": 0}),
            comp("FloatVariableSlider", {"_variable": "ClipProgress"})], children=[
            image("Fill", GREEN, size=(600, 50)),
            text("Label", "Saving clip", 40, size=(600, 60))]),
    ], pos=(0, 60), size=(620, 70), anchor_min=(0.5, 0), anchor_max=(0.5, 0))

    messages = rect("Messages", [comp("Message", {"textTemplate": "Toast", "movingSize": 150,
                                                  "direction": vec(0, 1, 0), "startAlpha": 1, "endAlpha": 0})],
                    pos=(0, 200))

    return rect("Canvas", [comp("Canvas", {"referenceResolution": vec(1080, 1920), "scaleMode": "FitOriented"})],
                [gameplay, top_bar, settings, title, start, finish, upgrades, popup, clip_progress, messages])


def scene():
    return {"objects": [
        # First: the UI system reads the asset list when the boot sequence initialises it, which
        # happens while the lifecycle object is created.
        node("Assets", [comp("AssetListReferencer", {"_folder": "assets", "assetList": [
            "UISystem", "Initial", "Gameplay", "Finish", "Upgrades", "Popup"]})]),
        node("Dispatcher", [comp("Dispatcher", {"dontDestroyOnLoad": True})]),
        node("LifecycleEvents", [comp("LifecycleEvents", {
            "dontDestroyOnLoad": True, "_pauseEvent": "ApplicationPause", "_pauseEv": "ApplicationPaused",
            "_resumeEv": "ApplicationResumed", "_quitEvent": "ApplicationQuit", "_createdEvent": "SceneCreated",
            "_startEvent": "SceneStarted"})]),
        node("Main Camera", [comp("Camera", {"fieldOfView": 50, "holdWidthBelowAspect": 9 / 16,
                                             "nearClipPlane": 0.1, "farClipPlane": 1500,
                                             "backgroundColor": color(0.55, 0.75, 0.95)}),
                             comp("CameraBrain", {"defaultBlend": {"style": "EaseInOut", "time": 0.8},
                                                  "ignoreTimeScale": True})],
             pos=(0, 2, -10)),
        node("UIHandler", [comp("UIHandler", {"_uiSystem": "UISystem", "_initialState": "Initial",
                                              "_gameplayState": "Gameplay", "_finishState": "Finish",
                                              "_upgradesState": "Upgrades"})]),
        node("SDK", [comp("AnalyticsInit"), comp("SocialInit")]),
        canvas(),
    ]}
