"""The persistent scene: lifecycle, dispatcher, the real camera, the UI handler and the canvas with
the four screens of the level cycle, the popup, the toast and the pointer-input area."""

from content import comp, node, rect, stretch, text, image, color, vec

WHITE = color(1, 1, 1)
DARK = color(0.08, 0.09, 0.13, 0.85)
GOLD = color(1, 0.82, 0.2)
GREEN = color(0.25, 0.75, 0.35)
ORANGE = color(0.95, 0.55, 0.15)


def panel(name, states, transition, children, time=0.3, full=True, size=(1080, 1920), pos=None):
    """A screen panel: a canvas group, the panel behaviour and its moving "Content" child."""
    content = stretch("Content", children=children) if full else rect("Content", children=children)
    return rect(name,
                [comp("CanvasGroup", {"alpha": 0}),
                 comp("UIBehaviour", {"uiSystem": "UISystem", "activeStates": states, "transition": transition,
                                      "time": time})],
                [content], anchor_min=(0, 0) if full else None, anchor_max=(1, 1) if full else None,
                size=(0, 0) if full else size, pos=pos)


def button(name, caption, pos, size, color_, behaviour=None, id_=None, extra_children=None):
    comps = [comp("Image", {"color": color_, "raycastTarget": True}), comp("Button"),
             comp("UIAnimateable"), comp("UIClickSound", {"_audioData": "UIClickSound"})]
    if behaviour:
        comps.append(comp(behaviour))
    children = [text("Caption", caption, 64, size=size, color_=WHITE)] + (extra_children or [])
    return rect(name, comps, children, pos=pos, size=size, id_=id_)


def upgrade_panel(name, title, reference, pos, value_context):
    ids = {k: name + k for k in ("Value", "Price", "Level", "Coin", "Arrow", "Panel")}
    return rect(name,
                [comp("Image", {"color": DARK, "raycastTarget": True}),
                 comp("Button", {"onClick": [{"target": ids["Panel"], "method": "OnClick"}]}), comp("UIAnimateable"),
                 comp("UIClickSound", {"_audioData": "UIClickSound"}),
                 comp("UIUpgradeSystem", id_=ids["Panel"], fields={"_variable": reference, "_textValue": ids["Value"],
                                          "_textPrice": ids["Price"], "_textLevel": ids["Level"],
                                          "_currencyIcon": ids["Coin"], "_arrowIcon": ids["Arrow"],
                                          "_levelContext": "Lv ", "_valueContext": value_context})],
                [text("Title", title, 52, pos=(0, 200), size=(440, 80), color_=GOLD),
                 text("Value", "", 96, pos=(0, 60), size=(440, 140), id_=ids["Value"]),
                 text("Level", "", 44, pos=(0, -60), size=(440, 70), id_=ids["Level"]),
                 image("Arrow", GREEN, pos=(150, -60), size=(50, 50), id_=ids["Arrow"]),
                 image("Coin", GOLD, pos=(-110, -170), size=(56, 56), id_=ids["Coin"]),
                 text("Price", "", 56, pos=(30, -170), size=(300, 80), id_=ids["Price"])],
                pos=pos, size=(460, 520))


def canvas():
    top_bar = panel("TopBar", ["Initial", "Gameplay", "Finish", "Upgrades"], "FromTop", [
        image("CurrencyBadge", DARK, pos=(-220, -90), size=(360, 110), anchor=(1, 1), children=[
            image("Coin", GOLD, pos=(-120, 0), size=(60, 60)),
            text("CurrencyDisplay", "0", 56, pos=(40, 0), size=(240, 90),
                 extra=[comp("UIText_IntVariableDisplay", {"_variable": "Currency", "_context": "{0}"})])]),
        image("LevelBadge", DARK, pos=(220, -90), size=(360, 110), anchor=(0, 1), children=[
            text("LevelDisplay", "", 52, size=(340, 90),
                 extra=[comp("UILevelNumberDisplay", {"_variable": "CurrentLevel", "_context": "Level {0}"})])]),
    ], time=0.25)

    def toggle(name, caption, variable, x):
        label = name + "Label"
        return rect(name, [comp("Image", {"color": DARK, "raycastTarget": True}), comp("Button"),
                           comp("UIClickSound", {"_audioData": "UIClickSound"}),
                           comp("UISettingToggle", {"_variable": variable, "_onSave": "SaveRequest", "_label": label,
                                                    "_caption": caption})],
                    [text("Label", caption + " ON", 28, size=(240, 54), id_=label)],
                    pos=(x, -178), size=(240, 54), anchor_min=(1, 1), anchor_max=(1, 1))

    # The player's settings: a compact row in the top right corner, under the currency badge.
    settings = panel("SettingsPanel", ["Initial"], "FromTop", [
        toggle("SoundToggle", "SOUND", "SoundOn", -665),
        toggle("MusicToggle", "MUSIC", "MusicOn", -415),
        toggle("VibrationToggle", "VIBRATE", "VibrationOn", -165),
    ], time=0.25)

    title = panel("InitialPanel", ["Initial"], "FromBottom", [
        text("Title", "THUDDER", 150, pos=(0, 720), size=(1000, 200), color_=GOLD, extra=[comp("UIAnimateable")]),
        text("Tagline", "Kick him. Watch him fly.", 56, pos=(0, 590), size=(1000, 90)),
    ])

    start = panel("StartPanel", ["Initial", "Upgrades"], "FromBottom", [
        button("StartButton", "PLAY", (0, -680), (620, 180), GREEN, behaviour="UIStartButton"),
    ])

    gameplay = panel("GameplayPanel", ["Gameplay"], "Fade", [
        # The pointer-input area covers the screen under the HUD; presses reach the power meter
        # only through it.
        stretch("InputArea", [comp("Image", {"color": color(0, 0, 0, 0), "raycastTarget": True}),
                              comp("InputArea", {"_customInput": "TapInput"})]),
        text("ScoreDisplay", "0", 72, pos=(0, 700), size=(800, 110), color_=WHITE,
             extra=[comp("UIText_FloatVariableDisplay", {"_variable": "Score", "_context": "Score {0}"})]),
        text("DistanceDisplay", "0 m", 64, pos=(0, 590), size=(800, 100), color_=GOLD,
             extra=[comp("UIText_IntVariableDisplay", {"_variable": "CurrentDistance", "_context": "{0} m"})]),
        rect("TapToKick", [comp("UITapToKick", {"_tamselInputSystem": "TapInput", "_promptText": "tapText",
                                                "_icon": "tapIcon"})], [
            text("PromptText", "TAP TO KICK!", 88, pos=(0, 0), size=(900, 130), color_=WHITE, id_="tapText"),
            image("PromptIcon", color(1, 1, 1, 0.9), pos=(0, -150), size=(120, 120), id_="tapIcon",
                  extra=[comp("TweenAnimation", {"animationType": "Scale", "endValue": vec(1.2, 1.2, 1),
                                                 "duration": 0.45, "ease": "InOutSine", "loops": -1,
                                                 "loopType": "Yoyo", "autoPlay": True})]),
        ], pos=(0, -520), size=(900, 400)),
    ], time=0.2)

    finish = panel("FinishPanel", ["Finish"], "Scale", [
        image("ResultBox", DARK, pos=(0, 120), size=(900, 760), children=[
            text("ResultTitle", "WHAT A FLIGHT!", 84, pos=(0, 260), size=(860, 120), color_=GOLD),
            text("DistanceResult", "", 70, pos=(0, 80), size=(860, 110),
                 extra=[comp("UIText_IntVariableDisplay", {"_variable": "CurrentDistance",
                                                           "_context": "Distance {0} m"})]),
            text("ScoreResult", "", 70, pos=(0, -60), size=(860, 110),
                 extra=[comp("UIText_FloatVariableDisplay", {"_variable": "Score", "_context": "Score +{0}"})]),
        ]),
        button("ContinueButton", "CONTINUE", (0, -620), (620, 180), ORANGE, behaviour="UIContinueButton"),
    ])

    upgrades = panel("UpgradesPanel", ["Upgrades"], "FromLeft", [
        text("UpgradesTitle", "UPGRADES", 96, pos=(0, 560), size=(1000, 140), color_=GOLD),
        upgrade_panel("PowerUpgrade", "KICK POWER", "PowerUpgradeRef", (-260, 120), "x"),
        upgrade_panel("MultiplierUpgrade", "SCORE BONUS", "ScoreMultiplierUpgradeRef", (260, 120), "x"),
        text("UpgradesHint", "Tap a card to buy", 48, pos=(0, -260), size=(1000, 80)),
    ])

    popup = rect("Popup",
                 [comp("CanvasGroup", {"alpha": 0}),
                  comp("UIBehaviour_Generic", {"uiSystem": "UISystem", "activeStates": ["Popup"], "transition": "Scale",
                                               "time": 0.2, "_popupEvent": "Popup_Event",
                                               "_popupCloseEvent": "PopupClose_Event", "_system": "UISystem",
                                               "_state": "Popup", "_title": "popupTitle",
                                               "_description": "popupDescription", "_button": "popupButton"})],
                 [rect("Content", children=[
                     stretch("Dim", [comp("Image", {"color": color(0, 0, 0, 0), "raycastTarget": False}),
                                     comp("UIMenuBehaviourFader", {"_darkAlpha": 0.6})]),
                     image("Box", DARK, size=(900, 700)),
                     text("Title", "", 60, pos=(0, 250), size=(800, 90), id_="popupTitle"),
                     text("Description", "", 40, size=(800, 300), id_="popupDescription"),
                     rect("Buttons", children=[
                         rect("ButtonTemplate", [comp("Image", {"color": GREEN, "raycastTarget": True}), comp("Button")],
                              [text("Caption", "", 40, size=(240, 90))], size=(240, 90), id_="popupButton",
                              active=False)], pos=(0, -250), size=(800, 100)),
                 ])], size=(900, 700))

    messages = rect("Messages", [comp("Message", {"textTemplate": "Toast", "movingSize": 150,
                                                  "direction": vec(0, 1, 0), "startAlpha": 1, "endAlpha": 0})],
                    pos=(0, 200))

    clips = {"Head": "HeadHit", "Arm": "ArmHit", "Feet": "FeetHit", "Torso": "TorsoHit"}
    hit_video = rect("HitVideo", [comp("HitVideoPlayer", {
        "_videos": [{"bodyPart": part, "video": [clip + "1", clip + "2"]} for part, clip in clips.items()],
        "_onBodyVideoTriggered": "BodyVideoTriggered", "_parent": "hitVideoParent", "_hitCooldownDuration": 1.5,
        "_uiHitVideoPool": "UIHitVideoPool"})], pos=(300, 300), size=(300, 300), id_="hitVideoParent")

    return rect("Canvas", [comp("Canvas", {"referenceResolution": vec(1080, 1920), "matchWidthOrHeight": 0.5})],
                [gameplay, top_bar, settings, title, start, finish, upgrades, hit_video, popup, messages])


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
        node("Main Camera", [comp("Camera", {"fieldOfView": 50, "nearClipPlane": 0.1, "farClipPlane": 1500,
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
