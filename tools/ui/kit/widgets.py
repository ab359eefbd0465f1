"""Template records of the interface's common pieces, for the tools that write the UI templates.

    import sys, pathlib
    sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "kit"))
    import widgets as w

    w.node("play", [w.rect(position=(0, -600), size=(560, 200)), *w.button_parts("green")],
           [w.label("label", "PLAY")])
    w.button("play", "green", position=(0, -600), size=(560, 200), label_text="PLAY")
    w.panel("frame", position=(0, 0), size=(900, 700), children=[...])
    w.number("coins", position=(120, 0), size=(300, 96), text="0")
    w.icon("coin", "icon_coin", position=(-60, 0), size=96)

Positions and sizes are canvas units at the 1080x1920 portrait reference. Sprites come from the
kit atlas ("UI/kit%<name>", made by make_kit.py); buttons and frames are nine-sliced, so any size
keeps their corners. Texts are DejaVu Sans Bold, never smaller than MIN_FONT_SIZE.
"""

ATLAS = "UI/kit"
MIN_FONT_SIZE = 28
WHITE = [1, 1, 1, 1]
INK = [0.17, 0.21, 0.39, 1]  # the dark blue of the kit's outlines, for text on light frames
BUTTON_COLOURS = ("green", "blue", "orange", "red", "grey")
SLICED = {"button_" + c for c in BUTTON_COLOURS} | {"panel", "panel_dark", "bar_back", "bar_fill",
                                                     "label_bubble", "circle", "white"}


def sprite(name):
    """The resource path of a kit sprite."""
    return f"{ATLAS}%{name}"


def component(kind, values=None):
    record = {"type": kind}
    if values:
        record["values"] = values
    return record


def rect(position=(0, 0), size=(0, 0), anchor=(0.5, 0.5), anchor_max=None, pivot=None):
    """A rect transform: a point anchor by default; anchor_max stretches between the two anchors."""
    values = {"anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
              "anchoredPosition": list(position), "sizeDelta": list(size)}
    if pivot is not None:
        values["pivot"] = list(pivot)
    return component("engine.ui.RectTransform", values)


def fill():
    """A rect transform covering its parent."""
    return rect(anchor=(0, 0), anchor_max=(1, 1))


def image(name=None, colour=None, raycast=None, **values):
    """An image of a kit sprite (none: a plain white quad); the kit's frames are sliced."""
    record = dict(values)
    if name is not None:
        record["sprite"] = sprite(name)
        if name in SLICED and "type" not in record:
            record["type"] = "Sliced"
    if colour is not None:
        record["color"] = list(colour)
    if raycast is not None:
        record["raycastTarget"] = raycast
    return component("engine.ui.Image", record)


def text(value, font_size, colour=WHITE, alignment="MiddleCenter", parameter=None):
    """A bold UI text with the framework's text entity; parameter is its "{0}" template."""
    if font_size < MIN_FONT_SIZE:
        raise ValueError(f"text {value!r}: {font_size} px is below the kit's {MIN_FONT_SIZE} px")
    parts = [component("engine.ui.Text", {"text": value, "fontSize": font_size, "alignment": alignment,
                                          "bold": True, "wrap": False, "color": list(colour)})]
    parts.append(component("Tavrin.Entities.Text", {"parameter": parameter} if parameter else None))
    return parts


def node(name, components, children=(), layer="UI"):
    record = {"name": name, "layer": layer, "components": list(components)}
    if children:
        record["children"] = list(children)
    return record


def entity(kind="Tavrin.Entities.Node", values=None):
    return component(kind, values)


def container(name, children=(), kind="Tavrin.Entities.Node", values=None):
    """A group covering its parent that fades as one (a canvas group), such as one state's content."""
    return node(name, [fill(), component("engine.ui.CanvasGroup"), entity(kind, values)], children)


def button_parts(colour, kind="Tavrin.Entities.Button", values=None):
    """The image and button components of a kit button; content dips while pressed."""
    if colour not in BUTTON_COLOURS:
        raise ValueError(f"no kit button colour {colour!r}; one of {', '.join(BUTTON_COLOURS)}")
    settings = {"pressedColor": [0.86, 0.86, 0.86, 1], "contentOffset": [0, -8, 0]}
    settings.update(values or {})
    return [image("button_" + colour), component(kind, settings)]


def label(name, value, font_size=64, colour=WHITE, parameter=None, position=(0, 8), size=None):
    """A caption over its parent (a button's label sits a little above the darker bottom edge)."""
    transform = rect(position=position, size=size) if size else \
        rect(anchor=(0, 0), anchor_max=(1, 1), position=position)
    return node(name, [transform, *text(value, font_size, colour, parameter=parameter)])


def button(name, colour, position, size, label_text=None, icon_name=None, font_size=64, kind="Tavrin.Entities.Button",
           values=None, children=(), anchor=(0.5, 0.5)):
    """A sliced button with a label, an icon, or both (icon left of the label)."""
    parts = []
    height = size[1]
    if icon_name and label_text:
        side = int(height * 0.6)
        parts.append(icon("icon", icon_name, position=(-size[0] / 2 + side * 0.5 + 36, 8), size=side))
        parts.append(label("label", label_text, font_size, position=(side / 2 + 18, 8),
                           size=(size[0] - side - 72, height)))
    elif icon_name:
        parts.append(icon("icon", icon_name, position=(0, 8), size=int(height * 0.62)))
    elif label_text:
        parts.append(label("label", label_text, font_size))
    return node(name, [rect(position=position, size=size, anchor=anchor), *button_parts(colour, kind, values)],
                [*parts, *children])


def panel(name, position, size, dark=False, children=(), kind="Tavrin.Entities.Node", values=None,
          anchor=(0.5, 0.5)):
    """A rounded frame: white, or dark and see-through over the race."""
    return node(name, [rect(position=position, size=size, anchor=anchor),
                       image("panel_dark" if dark else "panel"), entity(kind, values)], children)


def number(name, position, size, text_value="0", font_size=72, colour=WHITE, alignment="MiddleCenter",
           parameter=None, anchor=(0.5, 0.5)):
    """A big bold number (or short label) in its rect."""
    return node(name, [rect(position=position, size=size, anchor=anchor),
                       *text(text_value, font_size, colour, alignment, parameter)])


def icon(name, icon_name, position, size, colour=None, anchor=(0.5, 0.5)):
    """A kit icon, square, kept to its drawing's shape."""
    side = size if isinstance(size, (list, tuple)) else (size, size)
    return node(name, [rect(position=position, size=side, anchor=anchor),
                       image(icon_name, colour, raycast=False, preserveAspect=True),
                       entity()])


def incentivized_button(name, colour, position, size, label_text, font_size=64, anchor=(0.5, 0.5)):
    """A rewarded-ad button: the ad icon on the left, the owner's label beside it; while it waits for
    an ad the icon gives way to a spinning ring with the countdown in it ("fetch")."""
    side = int(size[1] * 0.6)
    at = (-size[0] / 2 + side * 0.5 + 36, 8)
    fetch = node("fetch", [rect(position=at, size=(side, side)), component("engine.ui.CanvasGroup"), entity()], [
        node("icon", [fill(), image("circle", [1, 1, 1, 0.55], raycast=False, fillMethod="Radial360",
                                     fillAmount=0.8, fillOrigin=2, **{"type": "Filled"}), entity()]),
        node("text", [fill(), *text("5", max(MIN_FONT_SIZE, int(side * 0.6)), parameter="{0}")]),
    ])
    return node(name, [rect(position=position, size=size, anchor=anchor),
                       *button_parts(colour, "Tavrin.Application.Entities.IncentivizedButton")], [
        icon("icon.android", "icon_ad", position=at, size=side),
        icon("icon.ios", "icon_ad", position=at, size=side),
        fetch,
        label("label", label_text, font_size, position=(side / 2 + 18, 8), size=(size[0] - side - 72, size[1])),
    ])


def panel_data(folder, shown_in):
    """The empty panel data files that show each panel kind on its (screen, popup) pairs."""
    return {f"{folder}/{kind}-{screen}-{popup}.txt": "" for kind, pairs in shown_in.items()
            for screen, popup in pairs}
