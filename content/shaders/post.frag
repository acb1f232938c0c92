#version 330 core
// The bloom chain's passes, one program each by define:
// POST_DOWN      a 2x downsample, four bilinear taps (a 4x4 box), with POST_BRIGHT the bright pass first;
// POST_UP        a tent-filtered 2x upsample, added onto the level below by the blend state;
// POST_COMPOSITE the resolved frame plus the blurred glow.
in vec2 vUv;
uniform sampler2D uTexture0;
uniform sampler2D uBloom;
uniform vec2 uTexel;       // one texel of uTexture0 in uv
uniform float uThreshold;  // display value above which a masked colour starts to glow
uniform float uStrength;
out vec4 fragColour;

vec3 Bright(vec4 c) {
    // The frame's alpha is its glow mask; within it, the brighter a colour the more of it glows.
    float peak = max(c.r, max(c.g, c.b));
    return c.rgb * (clamp((peak - uThreshold) / (1.0 - uThreshold), 0.0, 1.0) * clamp(c.a, 0.0, 1.0));
}

void main() {
#if defined(POST_DOWN)
    vec2 d = uTexel;
    vec4 a = texture(uTexture0, vUv + vec2(-d.x, -d.y));
    vec4 b = texture(uTexture0, vUv + vec2(d.x, -d.y));
    vec4 c = texture(uTexture0, vUv + vec2(-d.x, d.y));
    vec4 e = texture(uTexture0, vUv + vec2(d.x, d.y));
#if defined(POST_BRIGHT)
    fragColour = vec4((Bright(a) + Bright(b) + Bright(c) + Bright(e)) * 0.25, 1.0);
#else
    fragColour = vec4((a.rgb + b.rgb + c.rgb + e.rgb) * 0.25, 1.0);
#endif
#elif defined(POST_UP)
    vec2 d = uTexel;
    vec3 s = texture(uTexture0, vUv).rgb * 4.0;
    s += (texture(uTexture0, vUv + vec2(d.x, 0.0)).rgb + texture(uTexture0, vUv - vec2(d.x, 0.0)).rgb +
          texture(uTexture0, vUv + vec2(0.0, d.y)).rgb + texture(uTexture0, vUv - vec2(0.0, d.y)).rgb) * 2.0;
    s += texture(uTexture0, vUv + d).rgb + texture(uTexture0, vUv - d).rgb +
         texture(uTexture0, vUv + vec2(d.x, -d.y)).rgb + texture(uTexture0, vUv + vec2(-d.x, d.y)).rgb;
    fragColour = vec4(s / 16.0, 1.0);
#else
    vec3 scene = texture(uTexture0, vUv).rgb;
    vec3 glow = texture(uBloom, vUv).rgb * uStrength;
    // A screen blend: the glow lights the dark round a light and leaves bright parts their hue,
    // instead of clipping them to flat white.
    fragColour = vec4(scene + glow * (1.0 - scene), 1.0);
#endif
}
