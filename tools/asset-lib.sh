# Shared by tools/make-assets and tools/make-demo-content (sourced, not run).

# Two colours per rhyme, in the order of assets/videos.json: the thumbnail card and the video
# background both use them, so a button and its video look alike.
RHYME_COLOURS=(
  "#2EC4FF #0062D6"   # fish, water
  "#5B4BFF #1B0F6B"   # moon, night sky
  "#FFB547 #C65A00"   # wood
  "#FF5FA2 #9B1B7A"   # peacock
  "#9BE15D #1E9E46"   # elephant, jungle
  "#FFD23F #E0791C"   # potato
  "#C99A6B #6B4226"   # mouse, hills
  "#7EE8FA #1F8FA6"   # elephant king
  "#FF8A3D #B8321A"   # monkey
  "#FFE08A #E8A317"   # round roti
  "#D59BFF #7A2FC2"   # cat
  "#FF6B6B #A3122A"   # train
)

# Writes an ASS subtitle file that shows TEXT (Devanagari is shaped by libass through HarfBuzz,
# which ffmpeg's drawtext cannot do) for the whole clip.
#   write_title_ass FILE WIDTH HEIGHT FONT_SIZE ALIGNMENT MARGIN_V TEXT [OVERRIDE_TAGS]
# ALIGNMENT is the numpad position of ASS (2 bottom centre, 5 middle, 8 top centre).
write_title_ass() {
  local file=$1 w=$2 h=$3 size=$4 align=$5 margin=$6 text=$7 tags=${8:-}
  cat >"$file" <<EOF
[Script Info]
ScriptType: v4.00+
PlayResX: $w
PlayResY: $h
WrapStyle: 0
ScaledBorderAndShadow: yes

[V4+ Styles]
Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding
Style: Title,Noto Sans Devanagari,$size,&H00FFFFFF,&H00FFFFFF,&H00402010,&H70000000,-1,0,0,0,100,100,0,0,1,$((size / 9 + 1)),$((size / 14 + 1)),$align,12,12,$margin,1

[Events]
Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text
Dialogue: 0,0:00:00.00,9:00:00.00,Title,,0,0,0,,$tags$text
EOF
}
